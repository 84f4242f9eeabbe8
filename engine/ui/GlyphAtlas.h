#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include <glm/glm.hpp>

namespace engine
{

class Texture;

/// One texture of glyph coverage shared by every label: glyphs are rasterised once per font and
/// pixel size and packed in rows. The pixels live on the CPU (the renderer uploads them when they
/// change), so text can be laid out and checked without a graphics context.
///
/// When the texture is full it doubles once; when it is full again it starts over empty and bumps
/// its generation, and labels, which compare generations, rasterise what they show again.
class GlyphAtlas
{
public:
    /// Where a glyph's bitmap lies in the atlas and how it sits on the pen position.
    struct Entry
    {
        glm::ivec2 position{0}; ///< bottom left in texels
        glm::ivec2 size{0};     ///< bitmap width and height in pixels (0 for blanks)
        glm::ivec2 bearing{0};  ///< bitmap left and top relative to the pen on the baseline, y up
    };

    static constexpr int INITIAL_SIZE = 1024;
    static constexpr int MAX_SIZE = 2048;

    GlyphAtlas();
    ~GlyphAtlas();

    /// The atlas all fonts share.
    static GlyphAtlas& Shared();

    /// The cached entry of a glyph, or null when it has not been added (this generation).
    const Entry* Find(std::uint64_t key) const;
    /// Adds a bitmap (rows top first, one byte of coverage per pixel); returns its entry.
    const Entry& Add(std::uint64_t key, const std::uint8_t* bitmap, int width, int height, int pitch,
                     const glm::ivec2& bearing);
    /// Texture coordinates (uMin, vMin, uMax, vMax) of an entry.
    glm::vec4 GetUvRect(const Entry& entry) const;

    const std::shared_ptr<Texture>& GetTexture() const { return texture; }
    std::uint64_t GetGeneration() const { return generation; }
    std::size_t GetGlyphCount() const { return entries.size(); }
    /// Empties the atlas (tests; a new generation).
    void Clear();

    /// Packs a font, a glyph and a pixel size into one cache key.
    static std::uint64_t Key(int fontId, unsigned glyph, int pixelSize);

private:
    bool Reserve(int width, int height, glm::ivec2& position);
    void Grow();

    std::shared_ptr<Texture> texture;
    std::unordered_map<std::uint64_t, Entry> entries;
    // Shelf packing: the current row's bottom, height and filled width.
    int rowY = 0;
    int rowHeight = 0;
    int rowX = 0;
    std::uint64_t generation = 1;
};

} // namespace engine

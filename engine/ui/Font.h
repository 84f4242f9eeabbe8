#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/ui/GlyphAtlas.h"

namespace engine
{

/// A typeface read with FreeType: layout metrics (unhinted, so sizes scale exactly with the font
/// size and do not depend on the screen) and glyph bitmaps rasterised into the shared glyph atlas
/// at the pixel size a label is shown at.
///
/// The default face covers Latin and Chinese text ("获取", "等级", "视频播放失败").
class Font
{
public:
    static constexpr const char* DEFAULT_PATH = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    /// The default face; null (and one log line) when it cannot be read.
    static std::shared_ptr<Font> Default();
    /// A face from a font file (face index for collections); cached by path. Null and one log line
    /// when the file is missing or not a font.
    static std::shared_ptr<Font> Load(const std::string& filePath, int faceIndex = 0);

    /// Distance from the baseline to the top of tall glyphs, per unit of font size.
    float GetAscender() const { return ascender; }
    /// Distance from the baseline to the bottom of descending glyphs (negative), per unit of size.
    float GetDescender() const { return descender; }
    /// Baseline-to-baseline distance per unit of font size.
    float GetLineHeight() const { return lineHeight; }
    /// The glyph of a character (0, the font's blank box, when the face lacks it).
    unsigned GetGlyphIndex(char32_t character);
    /// Horizontal advance of a glyph per unit of font size.
    float GetAdvance(unsigned glyph);
    /// Rasterises a glyph at a pixel size into the shared atlas (once) and returns its entry.
    const GlyphAtlas::Entry& RasteriseGlyph(unsigned glyph, int pixelSize);
    int GetId() const { return id; }
    const std::string& GetPath() const { return path; }

private:
    struct Face;
    Font(std::unique_ptr<Face> face, std::string path, int id);

    std::unique_ptr<Face> face;
    std::string path;
    int id;
    float ascender = 0.8f;
    float descender = -0.2f;
    float lineHeight = 1.0f;
    int sizeSet = 0;
    std::unordered_map<char32_t, unsigned> glyphs;
    std::unordered_map<unsigned, float> advances;
};

} // namespace engine

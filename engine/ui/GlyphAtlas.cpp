/*
 * Packs glyph bitmaps into one texture, in rows filled from left to right and stacked upwards. Add
 * asks Reserve for a free spot, grows or empties the atlas when there is none, then copies the
 * pixels in and records the entry under its key. Both growing and emptying raise the generation,
 * since texture coordinates computed earlier no longer hold.
 */
#include "engine/ui/GlyphAtlas.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "base/Log.h"
#include "engine/render/Texture.h"

namespace engine
{
namespace
{
constexpr int PADDING = 1; // keeps bilinear sampling from bleeding into the neighbour
}

GlyphAtlas::GlyphAtlas() : texture(std::make_shared<Texture>(INITIAL_SIZE, INITIAL_SIZE, TextureFormat::R8))
{
    texture->SetName("GlyphAtlas");
}

GlyphAtlas::~GlyphAtlas() = default;

GlyphAtlas& GlyphAtlas::Shared()
{
    static GlyphAtlas atlas;
    return atlas;
}

std::uint64_t GlyphAtlas::Key(int fontId, unsigned glyph, int pixelSize)
{
    // The font id takes the top 16 bits, the pixel size the next 16 and the glyph the low 32, so
    // the three cannot overlap. Ids or sizes that differ by a multiple of 65536 would share a key.
    return (static_cast<std::uint64_t>(fontId & 0xFFFF) << 48) |
           (static_cast<std::uint64_t>(pixelSize & 0xFFFF) << 32) | glyph;
}

const GlyphAtlas::Entry* GlyphAtlas::Find(std::uint64_t key) const
{
    // The pointer stays good while other glyphs are added, as unordered_map keeps its elements in
    // place, but Clear ends it, and an Add that finds the largest atlas full calls Clear.
    const auto it = entries.find(key);
    return it == entries.end() ? nullptr : &it->second;
}

bool GlyphAtlas::Reserve(int width, int height, glm::ivec2& position)
{
    const int size = texture->GetWidth();
    if (width + PADDING > size || height + PADDING > size)
        return false;
    // A glyph too wide for the rest of the row starts a new one above the tallest glyph so far: at
    // rowX 1010 in a 1024 texture, a width of 20 needs 1031 and moves on.
    if (rowX + width + PADDING > size)
    {
        rowY += rowHeight;
        rowX = 0;
        rowHeight = 0;
    }
    if (rowY + height + PADDING > texture->GetHeight())
        return false;
    position = {rowX, rowY};
    rowX += width + PADDING;
    rowHeight = std::max(rowHeight, height + PADDING);
    return true;
}

void GlyphAtlas::Grow()
{
    const Image& old = texture->GetImage();
    if (old.width >= MAX_SIZE)
    {
        base::Log::Info("GlyphAtlas: full, starting over");
        Clear();
        return;
    }
    // Rows keep their texel positions; only the texture coordinates change, so labels relayout.
    Image bigger = Image::Blank(old.width * 2, old.height * 2, 1);
    // Rows are copied one at a time because the stride doubles: row 1 starts at pixel 1024 in the
    // old image and 2048 in the new one.
    for (int y = 0; y < old.height; ++y)
        std::memcpy(&bigger.pixels[static_cast<std::size_t>(y) * bigger.width],
                    &old.pixels[static_cast<std::size_t>(y) * old.width],
                    static_cast<std::size_t>(old.width));
    // The current shelf may continue to the new right edge.
    texture->SetImage(std::move(bigger));
    ++generation;
}

const GlyphAtlas::Entry& GlyphAtlas::Add(std::uint64_t key, const std::uint8_t* bitmap, int width, int height,
                                         int pitch, const glm::ivec2& bearing)
{
    Entry entry;
    entry.size = {width, height};
    entry.bearing = bearing;
    if (width > 0 && height > 0)
    {
        glm::ivec2 position;
        if (!Reserve(width, height, position))
        {
            Grow();
            const bool fits = Reserve(width, height, position);
            assert(fits);
            if (!fits)
            {
                entry.size = {0, 0}; // larger than the whole atlas: drawn as a blank
                return entries[key] = entry;
            }
        }
        entry.position = position;
        // The image is fetched only after Grow, which may have replaced it.
        Image& image = texture->EditImage();
        // For position.y 10 and height 3, bitmap row 0 goes to texel row 12 and row 2 to texel row
        // 10.
        for (int row = 0; row < height; ++row)
        {
            // Bitmaps come top row first; the texture keeps its bottom row first.
            const int y = position.y + height - 1 - row;
            std::memcpy(&image.pixels[static_cast<std::size_t>(y) * image.width + position.x],
                        bitmap + row * pitch, static_cast<std::size_t>(width));
        }
        texture->Apply();
    }
    // Stored last, because a Clear inside Grow would have dropped an earlier insert.
    return entries[key] = entry;
}

glm::vec4 GlyphAtlas::GetUvRect(const Entry& entry) const
{
    // Computed from the present texture size: texel 512 is 0.5 in a 1024 texture and 0.25 after
    // growth to 2048.
    const glm::vec2 size(static_cast<float>(texture->GetWidth()), static_cast<float>(texture->GetHeight()));
    const glm::vec2 low = glm::vec2(entry.position) / size;
    const glm::vec2 high = glm::vec2(entry.position + entry.size) / size;
    return {low.x, low.y, high.x, high.y};
}

void GlyphAtlas::Clear()
{
    entries.clear();
    rowX = rowY = rowHeight = 0;
    Image& image = texture->EditImage();
    std::fill(image.pixels.begin(), image.pixels.end(), std::uint8_t{0});
    texture->Apply();
    ++generation;
}

} // namespace engine

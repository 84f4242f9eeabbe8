/*
 * Opens typefaces with FreeType and answers two kinds of question about them: metrics per unit of
 * font size, and bitmaps at a given pixel size. Load hands out one shared Font per file and face
 * index, and each Font remembers the glyph indices and advances it has looked up. Bitmaps are not
 * kept here but go into the shared GlyphAtlas, under a key that includes the font's id.
 */
#include "engine/ui/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <vector>

#include "base/Log.h"

namespace engine
{
namespace
{
FT_Library Library()
{
    // The initialiser runs once, so a failed start is logged once and leaves the library null for
    // the rest of the run; Load then returns null for any font not yet cached.
    static FT_Library library = []
    {
        FT_Library made = nullptr;
        if (FT_Init_FreeType(&made) != 0)
        {
            base::Log::Error("Font: FreeType could not start");
            return static_cast<FT_Library>(nullptr);
        }
        return made;
    }();
    return library;
}

std::unordered_map<std::string, std::shared_ptr<Font>>& Cache()
{
    // The cache holds a strong reference, so a loaded font stays open even when no label uses it.
    static std::unordered_map<std::string, std::shared_ptr<Font>> cache;
    return cache;
}
} // namespace

// Owns the FreeType handle, so the face is closed with its Font, or at once if loading fails.
struct Font::Face
{
    FT_Face handle = nullptr;
    ~Face()
    {
        if (handle)
            FT_Done_Face(handle);
    }
};

Font::Font(std::unique_ptr<Face> loaded, std::string filePath, int fontId)
    : face(std::move(loaded)), path(std::move(filePath)), id(fontId)
{
    const FT_Face f = face->handle;
    // Metrics come in design units and are divided by the em size: an ascender of 1536 in an em of
    // 2048 becomes 0.75. A face that reports no em size is taken as 1000 units.
    const float units = f->units_per_EM > 0 ? static_cast<float>(f->units_per_EM) : 1000.0f;
    ascender = static_cast<float>(f->ascender) / units;
    descender = static_cast<float>(f->descender) / units;
    lineHeight = static_cast<float>(f->height) / units;
    // Without a usable line height lines would overlap, so the span from descender to ascender
    // stands in; the descender is normally negative, so subtracting it adds.
    if (lineHeight <= 0.0f)
        lineHeight = ascender - descender;
}

Font::~Font() = default;

std::shared_ptr<Font> Font::Default()
{
    return Load(DEFAULT_PATH, 0);
}

std::shared_ptr<Font> Font::Load(const std::string& filePath, int faceIndex)
{
    // The face index is part of the key because one collection file holds several faces.
    const std::string key = filePath + "#" + std::to_string(faceIndex);
    if (const auto it = Cache().find(key); it != Cache().end())
        return it->second;
    FT_Library library = Library();
    if (!library)
        return nullptr;
    auto face = std::make_unique<Face>();
    if (FT_New_Face(library, filePath.c_str(), faceIndex, &face->handle) != 0)
    {
        // With a null handle ~Face closes nothing. The failure is not cached, so a later Load
        // tries the file again.
        face->handle = nullptr;
        base::Log::Error("Font.Load: cannot read a font from \"" + filePath + "\"");
        return nullptr;
    }
    static int lastId = 0;
    // The constructor is private, which rules out make_shared. Ids start at 1 and differ per font,
    // keeping their glyphs apart in the atlas.
    std::shared_ptr<Font> font(new Font(std::move(face), filePath, ++lastId));
    Cache()[key] = font;
    return font;
}

unsigned Font::GetGlyphIndex(char32_t character)
{
    if (const auto it = glyphs.find(character); it != glyphs.end())
        return it->second;
    const unsigned glyph = FT_Get_Char_Index(face->handle, static_cast<FT_ULong>(character));
    glyphs[character] = glyph;
    return glyph;
}

float Font::GetAdvance(unsigned glyph)
{
    if (const auto it = advances.find(glyph); it != advances.end())
        return it->second;
    // A glyph whose advance cannot be read is remembered with width 0, so the pen does not move
    // for it.
    FT_Fixed advance = 0;
    // Design units: the layout scales them exactly, free of hinting at any one pixel size.
    if (FT_Get_Advance(face->handle, glyph, FT_LOAD_NO_SCALE, &advance) != 0)
        advance = 0;
    const float units =
        face->handle->units_per_EM > 0 ? static_cast<float>(face->handle->units_per_EM) : 1000.0f;
    const float value = static_cast<float>(advance) / units;
    advances[glyph] = value;
    return value;
}

const GlyphAtlas::Entry& Font::RasteriseGlyph(unsigned glyph, int pixelSize)
{
    GlyphAtlas& atlas = GlyphAtlas::Shared();
    const std::uint64_t key = GlyphAtlas::Key(id, glyph, pixelSize);
    if (const GlyphAtlas::Entry* cached = atlas.Find(key))
        return *cached;
    const FT_Face f = face->handle;
    // The size is state of the FreeType face shared by all glyphs, so it is set again only when it
    // differs from the last one asked for.
    if (sizeSet != pixelSize)
    {
        FT_Set_Pixel_Sizes(f, 0, static_cast<FT_UInt>(pixelSize));
        sizeSet = pixelSize;
    }
    // Outlines even where the face carries small embedded bitmaps, so every size looks alike.
    if (FT_Load_Glyph(f, glyph, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT) != 0 ||
        FT_Render_Glyph(f->glyph, FT_RENDER_MODE_NORMAL) != 0)
        return atlas.Add(key, nullptr, 0, 0, 0, {0, 0});
    const FT_Bitmap& bitmap = f->glyph->bitmap;
    const int width = static_cast<int>(bitmap.width);
    const int height = static_cast<int>(bitmap.rows);
    const glm::ivec2 bearing(f->glyph->bitmap_left, f->glyph->bitmap_top);
    // Characters such as the space have no pixels; an empty entry is stored so that Find succeeds
    // next time. The failed load above is stored the same way.
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || width == 0 || height == 0)
        return atlas.Add(key, nullptr, 0, 0, 0, bearing);
    if (bitmap.pitch < 0)
    {
        // Bottom-up bitmaps: copy into top-first rows.
        std::vector<std::uint8_t> rows(static_cast<std::size_t>(width * height));
        for (int row = 0; row < height; ++row)
            for (int x = 0; x < width; ++x)
                rows[static_cast<std::size_t>(row * width + x)] =
                    bitmap.buffer[(height - 1 - row) * -bitmap.pitch + x];
        return atlas.Add(key, rows.data(), width, height, width, bearing);
    }
    // The bitmap belongs to the face's glyph slot, which the next FT_Load_Glyph overwrites; Add
    // copies the pixels before returning.
    return atlas.Add(key, bitmap.buffer, width, height, bitmap.pitch, bearing);
}

} // namespace engine

/*
 * Lays out a text with a font, turns its glyphs into textured quads from the shared glyph atlas
 * and paints them, with an optional outline and text cursor. The work sits in two lazy caches:
 * UpdateLayout rebuilds the layout when the text, font, box or a setting differs, and UpdateQuads
 * rebuilds the quads when the layout, the pixel size or the atlas generation differs. Paint runs
 * both in that order, since the quads are made from the layout. The measuring methods share the
 * layout cache, except the preferred width, which has a cache of its own.
 */
#include "engine/ui/Label.h"

#include <algorithm>
#include <cmath>

#include "base/FieldReader.h"
#include "base/Log.h"
#include "engine/ui/Font.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/UiFields.h"
#include "engine/ui/UiPainter.h"

namespace engine
{
namespace
{
constexpr int MIN_PIXEL_SIZE = 4;
constexpr int MAX_PIXEL_SIZE = 256;

// The settings are public fields that can be written without any notice to the label, so
// UpdateLayout finds changes by this comparison. A setting missing here would leave a stale layout
// on screen when it changes.
bool SameSettings(const TextLayout::Settings& a, const TextLayout::Settings& b)
{
    return a.fontSize == b.fontSize && a.lineSpacing == b.lineSpacing && a.wrap == b.wrap && a.box == b.box &&
           a.horizontal == b.horizontal && a.vertical == b.vertical;
}
} // namespace

Label::Label() : font(Font::Default())
{
    raycastTarget = false;
}

void Label::SetText(std::string newText)
{
    if (newText == text)
        return;
    // The decoded characters feed the layout and the character count, so they must change together
    // with the UTF-8 text. The quads need no reset here: UpdateLayout drops them when it rebuilds.
    text = std::move(newText);
    characters = TextLayout::DecodeUtf8(text);
    layoutValid = false;
    preferredWidth = -1.0f;
}

void Label::SetFont(std::shared_ptr<Font> newFont)
{
    // A null font is accepted: the measuring methods then return 0 and Paint draws nothing.
    font = std::move(newFont);
    layoutValid = false;
    preferredWidth = -1.0f;
}

TextLayout::Settings Label::MakeSettings(const glm::vec2& box) const
{
    TextLayout::Settings settings;
    settings.fontSize = fontSize;
    settings.lineSpacing = lineSpacing;
    settings.wrap = wrap;
    settings.box = box;
    // The nine alignments are numbered row by row, three to a row, so MiddleRight (5) gives 5 % 3
    // = 2 across and 5 / 3 = 1 down. Reordering either enum breaks this.
    const int a = static_cast<int>(alignment);
    settings.horizontal = static_cast<TextLayout::Align>(a % 3);
    settings.vertical = static_cast<TextLayout::Align>(a / 3);
    return settings;
}

bool Label::UpdateLayout(const glm::vec2& box)
{
    if (!font)
        return false;
    const TextLayout::Settings settings = MakeSettings(box);
    if (!layoutValid || !SameSettings(settings, laidOut))
    {
        layout.Build(*font, characters, settings);
        laidOut = settings;
        layoutValid = true;
        quadsValid = false;
    }
    return true;
}

float Label::GetPreferredWidth()
{
    // A negative width marks the cache as empty. The font size is compared as well, because it can
    // be changed directly without resetting the cache.
    if (preferredWidth >= 0.0f && preferredFontSize == fontSize)
        return preferredWidth;
    if (!font)
        return 0.0f;
    // Measured in a temporary layout, so the wrapped one used for painting stays valid.
    TextLayout unwrapped;
    TextLayout::Settings settings = MakeSettings(glm::vec2(0.0f));
    settings.wrap = false;
    unwrapped.Build(*font, characters, settings);
    preferredWidth = unwrapped.size.x;
    preferredFontSize = fontSize;
    return preferredWidth;
}

float Label::GetPreferredHeight()
{
    // Depends on the rectangle's present width when wrapping, so set the width before asking for
    // the height.
    if (!UpdateLayout(GetRect().GetSize()))
        return 0.0f;
    return layout.size.y;
}

int Label::GetLineCount()
{
    if (!UpdateLayout(GetRect().GetSize()))
        return 0;
    return static_cast<int>(layout.lineWidths.size());
}

void Label::UpdateQuads(int pixelSize)
{
    GlyphAtlas& atlas = GlyphAtlas::Shared();
    if (quadsValid && quadsPixelSize == pixelSize && quadsGeneration == atlas.GetGeneration())
        return;
    // Bitmap pixels to local units: the glyphs were rasterised at pixelSize for fontSize units.
    const float unit = fontSize / static_cast<float>(pixelSize);
    // Rasterising may grow or restart the atlas half-way, which makes the earlier texture
    // coordinates stale: then one more pass, into the grown or emptied atlas, gets them all right.
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        // Read before any glyph is rasterised, so that a change during the pass shows in the
        // comparison after it.
        const std::uint64_t generation = atlas.GetGeneration();
        quads.clear();
        quads.reserve(layout.glyphs.size());
        for (const TextLayout::Glyph& glyph : layout.glyphs)
        {
            const GlyphAtlas::Entry& entry = font->RasteriseGlyph(glyph.index, pixelSize);
            // Glyphs without a bitmap, such as spaces, need no quad; the layout has already
            // advanced the pen past them.
            if (entry.size.x == 0 || entry.size.y == 0)
                continue;
            // The bearing leads from the pen to the bitmap's top left corner, and y grows upwards,
            // so the height is subtracted. With a font size of 32 rasterised at 48 pixels, unit is
            // 2/3 and a bitmap 24 pixels wide covers 16 units.
            const glm::vec2 top(glyph.pen.x + static_cast<float>(entry.bearing.x) * unit,
                                glyph.pen.y + static_cast<float>(entry.bearing.y) * unit);
            const glm::vec2 min(top.x, top.y - static_cast<float>(entry.size.y) * unit);
            const glm::vec2 max(top.x + static_cast<float>(entry.size.x) * unit, top.y);
            quads.push_back({min, max, atlas.GetUvRect(entry)});
        }
        if (generation == atlas.GetGeneration())
            break;
    }
    quadsGeneration = atlas.GetGeneration();
    quadsPixelSize = pixelSize;
    quadsValid = true;
}

void Label::SetCaret(int characterIndex, const glm::vec4& color)
{
    // Neither layout nor quads depend on the cursor, so nothing is invalidated; Paint brings the
    // index into range.
    caretIndex = characterIndex;
    caretColor = color;
}

void Label::Paint(UiPainter& painter)
{
    const UiRect::Area area = GetRect().GetLocalArea();
    if (!UpdateLayout(area.Size()))
        return;
    // Layout positions are relative to the rectangle's top left.
    const glm::vec2 origin(area.min.x, area.max.y);
    // Comes before the return for empty text, so a cursor can show in a label without characters.
    // An index past the end uses the last cursor position.
    if (caretIndex >= 0 && !layout.carets.empty())
    {
        const glm::vec2 pen = origin + layout.carets[static_cast<std::size_t>(std::min<int>(
                                           caretIndex, static_cast<int>(layout.carets.size()) - 1))];
        // Two screen pixels at any canvas scale: at 1.5 pixels per unit this is 1.33 units. The
        // lower bound avoids a division by zero.
        const float width = 2.0f / std::max(painter.PixelsPerUnit(), 1e-6f);
        painter.AddRect(nullptr,
                        {{pen.x, pen.y + font->GetDescender() * fontSize},
                         {pen.x + width, pen.y + font->GetAscender() * fontSize}},
                        glm::vec4(0.0f, 0.0f, 1.0f, 1.0f), caretColor);
    }
    if (characters.empty())
        return;
    // Only the bitmap resolution is limited. A font size of 32 at scale 10 asks for 320 pixels and
    // gets 256, and UpdateQuads stretches those glyphs back to their full size.
    const int pixelSize = std::clamp(static_cast<int>(std::lround(fontSize * painter.PixelsPerUnit())),
                                     MIN_PIXEL_SIZE, MAX_PIXEL_SIZE);
    UpdateQuads(pixelSize);
    // Fetched after UpdateQuads, which may grow the atlas, so that texture and coordinates belong
    // together.
    const Texture* texture = GlyphAtlas::Shared().GetTexture().get();
    const glm::vec4 shade = GetShownColor();
    const auto paint = [&](const glm::vec2& offset, const glm::vec4& colour) {
        for (const Quad& quad : quads)
        {
            UiRect::Area box{origin + offset + quad.min, origin + offset + quad.max};
            // Tested for each glyph box with half a unit of tolerance: with the bottom at -50, a
            // box down to -50.4 is drawn and one down to -50.6 is skipped.
            if (truncate && box.min.y < area.min.y - 0.5f)
                continue;
            painter.AddRect(texture, box, quad.uv, colour, true);
        }
    };
    if (outlineWidth > 0.0f && outlineColor.a > 0.0f)
    {
        // Eight copies round the glyph make the ring; it takes the text's own fading.
        const glm::vec4 ring(glm::vec3(outlineColor), outlineColor.a * shade.a);
        for (int step = 0; step < 8; ++step)
        {
            // Steps of 45 degrees, in radians.
            const float angle = static_cast<float>(step) * 0.78539816f;
            paint(outlineWidth * glm::vec2(std::cos(angle), std::sin(angle)), ring);
        }
    }
    // Painted last, so the text covers the inner part of the ring.
    paint(glm::vec2(0.0f), shade);
}

void Label::ReadFields(Label& label, base::FieldReader& fields)
{
    label.raycastTarget = false;
    ReadGraphicFields(label, fields);
    label.SetText(fields.String("text", ""));
    const std::string fontPath = fields.String("font", "");
    // A missing font is logged and leaves the present one in place, so the text still shows.
    if (!fontPath.empty())
    {
        std::shared_ptr<Font> loaded = Font::Load(fontPath);
        if (loaded)
            label.SetFont(std::move(loaded));
        else
            base::Log::Error("Label: " + fields.Where() + ": no font \"" + fontPath + "\", keeping the default");
    }
    label.fontSize = fields.Float("fontSize", label.fontSize);
    if (label.fontSize <= 0.0f)
        fields.Fail("fontSize", "must be above 0");
    label.lineSpacing = fields.Float("lineSpacing", label.lineSpacing);
    label.alignment = UiFields::Choice(fields, "alignment",
                                       {{"UpperLeft", Alignment::UpperLeft},
                                        {"UpperCenter", Alignment::UpperCenter},
                                        {"UpperRight", Alignment::UpperRight},
                                        {"MiddleLeft", Alignment::MiddleLeft},
                                        {"MiddleCenter", Alignment::MiddleCenter},
                                        {"MiddleRight", Alignment::MiddleRight},
                                        {"LowerLeft", Alignment::LowerLeft},
                                        {"LowerCenter", Alignment::LowerCenter},
                                        {"LowerRight", Alignment::LowerRight}},
                                       label.alignment);
    label.wrap = fields.Bool("wrap", label.wrap);
    label.truncate = fields.Bool("truncate", label.truncate);
    label.outlineColor = fields.Color("outlineColor", label.outlineColor);
    label.outlineWidth = fields.Float("outlineWidth", label.outlineWidth);
    if (label.outlineWidth < 0.0f)
        fields.Fail("outlineWidth", "must be 0 or above");
}

} // namespace engine

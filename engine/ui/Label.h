#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/TextLayout.h"
#include "engine/ui/UiGraphic.h"

namespace engine
{

class Font;

/// A line or block of text in its element's rectangle, in any script the font covers. Glyphs are
/// rasterised at the size they appear on screen (font size times the canvas scale) and cached in
/// the shared glyph atlas; the layout is redone only when the text, the rectangle or a setting
/// changes. Labels are not pointer targets unless raycastTarget is set.
class Label : public UiGraphic
{
public:
    enum class Alignment
    {
        UpperLeft,
        UpperCenter,
        UpperRight,
        MiddleLeft,
        MiddleCenter,
        MiddleRight,
        LowerLeft,
        LowerCenter,
        LowerRight,
    };

    Label();

    /// Canvas units (the height of an em).
    float fontSize = 32.0f;
    float lineSpacing = 1.0f;
    Alignment alignment = Alignment::UpperLeft;
    /// Break lines to fit the rectangle's width; without it lines run past the edge.
    bool wrap = true;
    /// Lines below the rectangle's bottom are left out when true.
    bool truncate = false;
    /// A ring of this colour drawn round every glyph, outlineWidth canvas units wide, under the text,
    /// so a text keeps its contrast on any ground; a width of 0 draws none. The ring fades with the text.
    glm::vec4 outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
    float outlineWidth = 0.0f;

    const std::string& GetText() const { return text; }
    void SetText(std::string newText);
    void SetFont(std::shared_ptr<Font> newFont);
    const std::shared_ptr<Font>& GetFont() const { return font; }

    /// Width of the widest line of the text unwrapped (what the label needs on one line).
    float GetPreferredWidth();
    /// Height of the text wrapped to the rectangle's current width.
    float GetPreferredHeight();
    /// The number of lines at the rectangle's current size.
    int GetLineCount();

    /// Shows a text cursor before the character of this index (in characters, not bytes); a
    /// negative index hides it. Text fields drive it.
    void SetCaret(int characterIndex, const glm::vec4& caretColor);
    int GetCaret() const { return caretIndex; }
    /// The character count of the text.
    int GetCharacterCount() const { return static_cast<int>(characters.size()); }

    /// See UiGraphic::Paint.
    void Paint(UiPainter& painter) override;

    /// Reads "text", "font" (a font file path; the default CJK face otherwise), "fontSize",
    /// "lineSpacing", "alignment" ("UpperLeft" … "LowerRight"), "wrap", "truncate", "outlineColor",
    /// "outlineWidth" and the graphic's fields.
    static void ReadFields(Label& label, base::FieldReader& fields);

private:
    struct Quad
    {
        glm::vec2 min;
        glm::vec2 max;
        glm::vec4 uv;
    };

    TextLayout::Settings MakeSettings(const glm::vec2& box) const;
    // Brings layout up to date for the rectangle; true when anything could be laid out.
    bool UpdateLayout(const glm::vec2& box);
    void UpdateQuads(int pixelSize);

    std::string text;
    std::u32string characters;
    std::shared_ptr<Font> font;
    TextLayout layout;
    // What the current layout and quads were made from.
    TextLayout::Settings laidOut;
    bool layoutValid = false;
    std::vector<Quad> quads;
    int quadsPixelSize = 0;
    std::uint64_t quadsGeneration = 0;
    bool quadsValid = false;
    int caretIndex = -1;
    glm::vec4 caretColor{1.0f};
    float preferredWidth = -1.0f;
    float preferredFontSize = 0.0f;
};

} // namespace engine

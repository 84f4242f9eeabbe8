#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace engine
{

class Font;

/// Breaks text into lines and places its glyphs in a box, in the font's unhinted metrics: the same
/// text and box give the same layout on every screen.
///
/// Lines break at '\n', and when wrapping at spaces and around Chinese, Japanese and Korean
/// characters (never before closing punctuation such as "，" or "。"); a word longer than the
/// box breaks where it overflows.
class TextLayout
{
public:
    enum class Align
    {
        Start, ///< left, or top
        Center,
        End, ///< right, or bottom
    };

    struct Settings
    {
        float fontSize = 32.0f;
        /// Multiplies the font's line height.
        float lineSpacing = 1.0f;
        bool wrap = true;
        /// The box the text is placed in; its width is also the wrapping width.
        glm::vec2 box{0.0f};
        Align horizontal = Align::Start;
        Align vertical = Align::Start;
    };

    /// One glyph: its index in the font and its pen position on the baseline, relative to the
    /// box's top left (x right, y up, so inside the box y is negative).
    struct Glyph
    {
        unsigned index;
        glm::vec2 pen;
    };

    std::vector<Glyph> glyphs;
    /// The pen position before each character and after the last one (text size + 1 entries), on
    /// its line's baseline: where a text cursor stands.
    std::vector<glm::vec2> carets;
    std::vector<float> lineWidths;
    /// Width of the widest line and height of all lines.
    glm::vec2 size{0.0f};

    /// Lays out text (UTF-8) with a font; replaces the previous result.
    void Build(Font& font, std::u32string_view text, const Settings& settings);

    /// Decodes UTF-8; malformed bytes become U+FFFD.
    static std::u32string DecodeUtf8(std::string_view text);
    /// Encodes one character as UTF-8.
    static void AppendUtf8(std::string& out, char32_t character);
    /// True for characters of the scripts written without spaces between words.
    static bool IsIdeographic(char32_t character);
};

} // namespace engine

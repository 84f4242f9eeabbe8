/*
 * Turns text into positioned glyphs, caret positions and line sizes. Build measures each character
 * once, cuts the text greedily into [start, end) ranges, measures those ranges for alignment, then
 * walks them again to place glyphs and carets. DecodeUtf8 produces the UTF-32 form that Build
 * takes, so positions in carets count characters, not bytes. The results live in the object's
 * public members and are cleared at the start of each Build.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>

#include "engine/ui/Font.h"

namespace engine
{
namespace
{
// Closing punctuation stays on the line of the character before it.
bool NoBreakBefore(char32_t c)
{
    // The list holds both full-width and ASCII marks, because Latin punctuation can also follow a
    // Chinese, Japanese or Korean character.
    switch (c)
    {
    case U'，':
    case U'。':
    case U'、':
    case U'！':
    case U'？':
    case U'；':
    case U'：':
    case U'）':
    case U'》':
    case U'」':
    case U'』':
    case U'】':
    case U'…':
    case U',':
    case U'.':
    case U'!':
    case U'?':
    case U';':
    case U':':
    case U')':
        return true;
    default:
        return false;
    }
}

// Includes U+3000, the full-width space. A newline is left out because Build ends the line on it
// before any space test.
bool IsSpace(char32_t c)
{
    return c == U' ' || c == U'\t' || c == U'\u3000';
}
} // namespace

// The ranges also take in full-width punctuation such as U+3002 and U+FF0C, which is why Build
// pairs this test with NoBreakBefore.
bool TextLayout::IsIdeographic(char32_t c)
{
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

std::u32string TextLayout::DecodeUtf8(std::string_view text)
{
    std::u32string out;
    // Each byte yields at most one character, so the byte count is a sufficient capacity.
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size())
    {
        const auto b = static_cast<unsigned char>(text[i]);
        // The high bits of the first byte give the sequence length; 0 marks a stray continuation
        // byte or an impossible lead byte. For E4 BD A0 the length is 3, the first byte leaves 4,
        // and two steps of six bits give 0x13D and then 0x4F60.
        int length = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
        char32_t c = length == 1 ? b : length == 2 ? (b & 0x1F) : length == 3 ? (b & 0x0F) : (b & 0x07);
        bool valid = length > 0 && i + static_cast<std::size_t>(length) <= text.size();
        for (int k = 1; valid && k < length; ++k)
        {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            valid = (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3F);
        }
        // Surrogates and values above U+10FFFF are refused along with broken sequences. Only one
        // byte is skipped, so decoding picks up again at the next valid lead byte: a text ending
        // in E4 BD yields two replacement characters.
        if (!valid || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        out.push_back(c);
        i += static_cast<std::size_t>(length);
    }
    return out;
}

// Inverse of DecodeUtf8: the low bits go out six at a time in continuation bytes, so U+4F60
// becomes E4 BD A0.
void TextLayout::AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80)
        out.push_back(static_cast<char>(c));
    else if (c < 0x800)
    {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
    else if (c < 0x10000)
    {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
    else
    {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

void TextLayout::Build(Font& font, std::u32string_view text, const Settings& settings)
{
    glyphs.clear();
    carets.clear();
    lineWidths.clear();
    size = glm::vec2(0.0f);
    if (text.empty())
    {
        const float room = settings.box.y - font.GetLineHeight() * settings.fontSize * settings.lineSpacing;
        const float top = settings.vertical == Align::Start    ? 0.0f
                          : settings.vertical == Align::Center ? -room * 0.5f
                                                               : -room;
        const float x = settings.horizontal == Align::Start    ? 0.0f
                        : settings.horizontal == Align::Center ? settings.box.x * 0.5f
                                                               : settings.box.x;
        // One caret keeps the rule of text size + 1 entries, so a cursor has a place in an empty
        // field. The line widths stay empty and the size stays zero.
        carets.push_back({x, top - font.GetAscender() * settings.fontSize});
        return;
    }

    const std::size_t n = text.size();
    std::vector<float> advance(n);
    std::vector<unsigned> index(n);
    for (std::size_t i = 0; i < n; ++i)
    {
        // A newline takes no width, and it never becomes a glyph because the line ranges leave it
        // out.
        index[i] = text[i] == U'\n' ? 0 : font.GetGlyphIndex(text[i]);
        advance[i] = text[i] == U'\n' ? 0.0f : font.GetAdvance(index[i]) * settings.fontSize;
    }

    // Lines as [start, end) ranges of characters.
    struct Line
    {
        std::size_t start;
        std::size_t end;
    };
    std::vector<Line> lines;
    // A box without width cannot wrap, so only newlines break lines then.
    const bool wrap = settings.wrap && settings.box.x > 0.0f;
    std::size_t start = 0;
    std::size_t breakAt = 0; // 0: no opportunity on this line yet (a line never breaks at its start)
    float x = 0.0f;
    for (std::size_t i = 0; i < n; ++i)
    {
        const char32_t c = text[i];
        if (c == U'\n')
        {
            lines.push_back({start, i});
            start = i + 1;
            breakAt = 0;
            x = 0.0f;
            continue;
        }
        // Allows a break before an ideograph that follows a Latin word; the test at the end of the
        // loop only looks behind spaces and ideographs.
        if (IsIdeographic(c) && i > start && !NoBreakBefore(c))
            breakAt = i;
        // Spaces may hang over the edge without causing a wrap, and i > start puts at least one
        // character on a line however narrow the box is. With advances of 10 and a box of 35, "ab
        // cd" reaches 30 after the space; "c" would reach 40, so the line is cut at 3, just after
        // the space.
        if (wrap && i > start && !IsSpace(c) && x + advance[i] > settings.box.x)
        {
            const std::size_t cut = breakAt > start ? breakAt : i;
            lines.push_back({start, cut});
            start = cut;
            while (start < i && IsSpace(text[start]))
                ++start;
            breakAt = 0;
            // Characters between the cut and i move to the new line, so its width starts with
            // theirs. With advances of 10 and a box of 25, the comma of "你好，" overflows, the cut
            // falls at 1, and "好" is carried over with x = 10.
            x = 0.0f;
            for (std::size_t k = start; k < i; ++k)
                x += advance[k];
        }
        x += advance[i];
        // The break falls after this character, so a space stays on the line it ends, while an
        // ideograph followed by closing punctuation offers no break.
        if (IsSpace(c) || (IsIdeographic(c) && i + 1 < n && !NoBreakBefore(text[i + 1])))
            breakAt = i + 1;
    }
    // The last line has no terminator and may be empty: "a\n" gives [0, 1) and [2, 2), so the
    // height counts two lines.
    lines.push_back({start, n});

    const float lineHeight = font.GetLineHeight() * settings.fontSize * settings.lineSpacing;
    size.y = lineHeight * static_cast<float>(lines.size());
    for (const Line& line : lines)
    {
        std::size_t end = line.end;
        while (end > line.start && IsSpace(text[end - 1]))
            --end; // trailing spaces take no room at the end of a line
        float width = 0.0f;
        for (std::size_t i = line.start; i < end; ++i)
            width += advance[i];
        // Alignment uses this trimmed width, so right-aligned text ends at its last visible
        // character while the carets run on over the spaces.
        lineWidths.push_back(width);
        size.x = std::max(size.x, width);
    }

    const auto offset = [](Align align, float room, float used) {
        return align == Align::Start ? 0.0f : align == Align::Center ? (room - used) * 0.5f : room - used;
    };
    // Negated because y points up: a box 100 high with 40 of centred text starts at -30. Text
    // taller than the box gives a negative offset and sticks out equally at both ends when
    // centred.
    const float top = -offset(settings.vertical, settings.box.y, size.y);
    // The first baseline sits one ascender below the top, with extra line spacing shared above and below.
    const float firstBaseline =
        top - (lineHeight - (font.GetAscender() - font.GetDescender()) * settings.fontSize) * 0.5f -
        font.GetAscender() * settings.fontSize;
    carets.assign(n + 1, glm::vec2(0.0f));
    for (std::size_t l = 0; l < lines.size(); ++l)
    {
        const float baseline = firstBaseline - lineHeight * static_cast<float>(l);
        float pen = offset(settings.horizontal, settings.box.x, lineWidths[l]);
        // Characters dropped at a wrap (the spaces) share the caret of the line's start.
        const std::size_t from = l == 0 ? 0 : lines[l - 1].end;
        for (std::size_t i = from; i < lines[l].start; ++i)
            carets[i] = {pen, baseline};
        for (std::size_t i = lines[l].start; i < lines[l].end; ++i)
        {
            carets[i] = {pen, baseline};
            // A space gets a caret and moves the pen but adds no glyph.
            if (!IsSpace(text[i]))
                glyphs.push_back({index[i], {pen, baseline}});
            pen += advance[i];
        }
        // The caret after the line's last character. Where a wrap makes this index the next line's
        // start, the next pass overwrites it, so the cursor stands at the beginning of the new
        // line.
        carets[lines[l].end] = {pen, baseline};
    }
}

} // namespace engine

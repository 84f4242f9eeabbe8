/*
 * Expands a format text in one pass from left to right: ordinary characters are copied, doubled
 * braces become single ones, and a placeholder is split into index, width and pattern.
 * FormatNumber applies the pattern to the chosen argument, and Format then pads the result to the
 * width. Text that does not parse completely throws, so no partly filled result is returned.
 */
#include "framework/core/utility/CompositeFormat.h"

#include <charconv>
#include <stdexcept>
#include <vector>

namespace KorvelFramework::Utility
{
namespace
{
// An empty pattern gives the plain number, "D" with an optional count sets the minimum digits, and
// a run of zeros sets them by its length. Any other pattern throws.
std::string FormatNumber(std::int64_t value, std::string_view pattern)
{
    std::size_t minDigits = 0;
    if (!pattern.empty() && (pattern[0] == 'D' || pattern[0] == 'd'))
    {
        if (pattern.size() > 1)
        {
            // Checking ptr as well as ec makes sure the whole count was read; "D2x" would
            // otherwise pass as "D2".
            const auto [ptr, ec] = std::from_chars(pattern.data() + 1, pattern.data() + pattern.size(), minDigits);
            if (ec != std::errc() || ptr != pattern.data() + pattern.size())
                throw std::invalid_argument("bad number format");
        }
    }
    else if (!pattern.empty() && pattern.find_first_not_of('0') == std::string_view::npos)
        minDigits = pattern.size();
    else if (!pattern.empty())
        throw std::invalid_argument("unsupported number format");

    const bool negative = value < 0;
    // Negating in unsigned arithmetic also works for the smallest 64-bit value, whose positive
    // counterpart does not fit in a signed one.
    const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    std::string digits = std::to_string(magnitude);
    // The sign is added after the zeros and does not count as a digit, so -5 with "D3" becomes
    // "-005".
    if (digits.size() < minDigits)
        digits.insert(0, minDigits - digits.size(), '0');
    return negative ? "-" + digits : digits;
}
} // namespace

std::string CompositeFormat::Format(std::string_view format, std::initializer_list<std::int64_t> args)
{
    const std::vector<std::int64_t> values(args);
    std::string out;
    out.reserve(format.size() + 8);
    std::size_t i = 0;
    while (i < format.size())
    {
        const char c = format[i];
        if (c == '}')
        {
            if (i + 1 < format.size() && format[i + 1] == '}')
            {
                out.push_back('}');
                i += 2;
                continue;
            }
            throw std::invalid_argument("unmatched '}' in format");
        }
        if (c != '{')
        {
            out.push_back(c);
            ++i;
            continue;
        }
        // This test has to come before the search for a closing brace, or "{{" would be parsed as
        // a placeholder.
        if (i + 1 < format.size() && format[i + 1] == '{')
        {
            out.push_back('{');
            i += 2;
            continue;
        }
        const std::size_t close = format.find('}', i);
        if (close == std::string_view::npos)
            throw std::invalid_argument("unmatched '{' in format");
        std::string_view body = format.substr(i + 1, close - i - 1);
        std::string_view pattern;
        // The pattern is cut off before the width is sought, so a comma behind the colon belongs
        // to the pattern. "{1,4:D2}" yields pattern "D2", then width 4, then index 1.
        if (const std::size_t colon = body.find(':'); colon != std::string_view::npos)
        {
            pattern = body.substr(colon + 1);
            body = body.substr(0, colon);
        }
        long width = 0;
        if (const std::size_t comma = body.find(','); comma != std::string_view::npos)
        {
            const std::string_view widthText = body.substr(comma + 1);
            const auto [ptr, ec] = std::from_chars(widthText.data(), widthText.data() + widthText.size(), width);
            if (ec != std::errc() || ptr != widthText.data() + widthText.size())
                throw std::invalid_argument("bad width in format");
            body = body.substr(0, comma);
        }
        std::size_t index = 0;
        const auto [ptr, ec] = std::from_chars(body.data(), body.data() + body.size(), index);
        // The index must be all digits and refer to a given argument. Arguments that no
        // placeholder uses are ignored.
        if (body.empty() || ec != std::errc() || ptr != body.data() + body.size() || index >= values.size())
            throw std::invalid_argument("bad placeholder index in format");

        std::string text = FormatNumber(values[index], pattern);
        // The sign of the width only picks the side: 7 with width 4 gets three spaces in front,
        // with -4 three behind. Longer text is never cut.
        const std::size_t pad = static_cast<std::size_t>(width < 0 ? -width : width);
        if (text.size() < pad)
            text.insert(width < 0 ? text.size() : 0, pad - text.size(), ' ');
        out.append(text);
        i = close + 1;
    }
    return out;
}

} // namespace KorvelFramework::Utility

#pragma once

#include <charconv>
#include <string>
#include <string_view>
#include <type_traits>

#include "framework/core/config/ConfigError.h"

namespace KorvelFramework
{

/// Turns table cells into numbers and flags the same way on every device: '.' is always the decimal
/// point, whatever the locale. Strict forms throw ConfigError; lenient forms report failure.
class CellConvert
{
public:
    /// The cell without surrounding blanks (space, tab, CR, LF, VT, FF).
    static std::string_view Trim(std::string_view text)
    {
        constexpr std::string_view BLANKS = " \t\r\n\v\f";
        const std::size_t first = text.find_first_not_of(BLANKS);
        if (first == std::string_view::npos)
            return {};
        const std::size_t last = text.find_last_not_of(BLANKS);
        return text.substr(first, last - first + 1);
    }

    /// Parses a whole number: a decimal integer for integral types, a decimal or exponent number for
    /// floating-point types (optional sign, blanks around allowed); false when it does not parse.
    template <class N>
    static bool TryNumber(std::string_view cell, N& out)
    {
        static_assert(std::is_arithmetic_v<N> && !std::is_same_v<N, bool>);
        std::string_view text = Trim(cell);
        if (!text.empty() && text.front() == '+')
            text.remove_prefix(1);
        if (text.empty())
            return false;
        N value{};
        const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (ec != std::errc() || ptr != text.data() + text.size())
            return false;
        out = value;
        return true;
    }

    /// Parses "True"/"False" in any case; false when it is neither.
    static bool TryBool(std::string_view cell, bool& out)
    {
        const std::string_view text = Trim(cell);
        auto same = [text](std::string_view word) {
            if (text.size() != word.size())
                return false;
            for (std::size_t i = 0; i < text.size(); ++i)
                if ((text[i] | 0x20) != word[i])
                    return false;
            return true;
        };
        if (same("true"))
            out = true;
        else if (same("false"))
            out = false;
        else
            return false;
        return true;
    }

    /// Converts a cell to a string, number or flag; throws ConfigError naming the cell when it does not.
    template <class V>
    static V Strict(std::string_view cell)
    {
        V value{};
        bool ok = true;
        if constexpr (std::is_same_v<V, std::string>)
            value = std::string(cell);
        else if constexpr (std::is_same_v<V, bool>)
            ok = TryBool(cell, value);
        else if constexpr (std::is_arithmetic_v<V>)
            ok = TryNumber(cell, value);
        else
            static_assert(sizeof(V) == 0, "no conversion for this field type; give it a custom procedure");
        if (!ok)
            throw ConfigError("cell \"" + std::string(cell) + "\" is not in the expected format");
        return value;
    }
};

} // namespace KorvelFramework

/*
 * Fills numbered placeholders in one pass from left to right, copying whatever is not a valid one.
 * Inserted arguments are not scanned again, so braces inside them stay as they are.
 */
#include "game/records/TextFormat.h"

namespace game
{

std::string TextFormat::Format(std::string_view format, std::initializer_list<std::string_view> arguments)
{
    std::string result;
    result.reserve(format.size() + 16);
    std::size_t i = 0;
    while (i < format.size())
    {
        const char c = format[i];
        // Doubled braces are tested before placeholders, so "{{0}}" becomes the literal "{0}".
        if ((c == '{' || c == '}') && i + 1 < format.size() && format[i + 1] == c)
        {
            result += c;
            i += 2;
            continue;
        }
        if (c == '{')
        {
            // "{" digits "}" with a number that names an argument.
            std::size_t end = i + 1;
            std::size_t index = 0;
            // The distance limit allows three digits at most, which keeps the index at 999 or
            // below.
            while (end < format.size() && end - i <= 3 && format[end] >= '0' && format[end] <= '9')
            {
                index = index * 10 + static_cast<std::size_t>(format[end] - '0');
                ++end;
            }
            // With two arguments "{7}" fails here; only its brace is copied below, and "7}"
            // follows as plain text.
            if (end > i + 1 && end < format.size() && format[end] == '}' && index < arguments.size())
            {
                result += *(arguments.begin() + index);
                i = end + 1;
                continue;
            }
        }
        result += c;
        ++i;
    }
    return result;
}

std::string TextFormat::UpperCase(std::string_view text)
{
    std::string result(text);
    for (char& c : result)
    {
        if (c >= 'a' && c <= 'z')
        {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return result;
}

} // namespace game

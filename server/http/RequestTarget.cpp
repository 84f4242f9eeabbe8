#include "server/http/RequestTarget.h"

#include <charconv>

namespace korvel::server
{
namespace
{
/// The byte of the two hex digits at `at`; -1 when they are not two hex digits.
int EscapedByte(std::string_view text, std::size_t at)
{
    if (at + 2 > text.size())
        return -1;
    unsigned value = 0;
    const char* end = text.data() + at + 2;
    const auto [stop, problem] = std::from_chars(text.data() + at, end, value, 16);
    return problem == std::errc() && stop == end ? static_cast<int>(value) : -1;
}
} // namespace

std::string RequestTarget::Decode(std::string_view text, bool plusIsSpace)
{
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        const int escaped = c == '%' ? EscapedByte(text, i + 1) : -1;
        if (escaped >= 0)
        {
            decoded.push_back(static_cast<char>(escaped));
            i += 2;
        }
        else
            decoded.push_back(plusIsSpace && c == '+' ? ' ' : c);
    }
    return decoded;
}

RequestTarget RequestTarget::Parse(std::string_view target)
{
    RequestTarget parsed;
    const std::size_t mark = target.find('?');
    parsed.path = Decode(target.substr(0, mark), false);
    if (mark == std::string_view::npos)
        return parsed;
    std::string_view rest = target.substr(mark + 1);
    const std::size_t fragment = rest.find('#');
    rest = rest.substr(0, fragment);
    while (!rest.empty())
    {
        const std::size_t end = rest.find('&');
        const std::string_view pair = rest.substr(0, end);
        if (!pair.empty())
        {
            const std::size_t equals = pair.find('=');
            const std::string name = Decode(pair.substr(0, equals), true);
            const std::string value = equals == std::string_view::npos ? "" : Decode(pair.substr(equals + 1), true);
            parsed.query.emplace(name, value);
        }
        if (end == std::string_view::npos)
            break;
        rest = rest.substr(end + 1);
    }
    return parsed;
}

} // namespace korvel::server

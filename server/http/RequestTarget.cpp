#include "server/http/RequestTarget.h"

namespace korvel::server
{
namespace
{
int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}
} // namespace

std::string RequestTarget::Decode(std::string_view text, bool plusIsSpace)
{
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        if (c == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0)
        {
            decoded.push_back(static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2])));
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

/*
 * Judges a settings address by string tests alone, without contacting the server. Problem refuses
 * bad characters first, then splits the text into scheme, authority and the remainder, whose path
 * goes to PathProblem. The first rule broken decides the message.
 */
#include "sdk/core/SettingsAddress.h"

#include <algorithm>
#include <cctype>

namespace KorvelSDK
{
namespace
{
std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

bool EndsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// A path segment that climbs: ".." written plainly or with its dots percent-encoded.
bool Climbs(const std::string& segment)
{
    return Lower(segment) == ".." || Lower(segment) == "%2e%2e" || Lower(segment) == ".%2e" ||
           Lower(segment) == "%2e.";
}

std::string PathProblem(const std::string& rest)
{
    // Dots after "?" or "#" are not path segments, so the query and fragment are cut off first.
    const std::string path = rest.substr(0, rest.find_first_of("?#"));
    std::size_t start = 0;
    while (start <= path.size())
    {
        // The last segment has no slash after it: find gives npos, min turns that into the path's
        // end, and the next start lies beyond it, which ends the loop.
        const std::size_t end = std::min(path.find('/', start), path.size());
        if (Climbs(path.substr(start, end - start)))
            return "its path has a \"..\" segment";
        start = end + 1;
    }
    return {};
}
} // namespace

bool SettingsAddress::IsAddressField(const std::string& field)
{
    return EndsWith(Lower(field), "url");
}

std::string SettingsAddress::Problem(const std::string& address)
{
    if (address.empty())
        return {};
    if (std::any_of(address.begin(), address.end(), [](unsigned char c) { return c <= ' ' || c >= 0x7f; }))
        return "an address has no spaces, control characters or characters beyond ASCII";
    const std::size_t colon = address.find("://");
    const std::string scheme = colon == std::string::npos ? std::string() : Lower(address.substr(0, colon));
    if (scheme != "http" && scheme != "https")
        return "it must be an http:// or https:// address";
    const std::string rest = address.substr(colon + 3);
    const std::size_t authorityEnd = std::min(rest.find_first_of("/?#"), rest.size());
    const std::string authority = rest.substr(0, authorityEnd);
    if (authority.find('@') != std::string::npos)
        return "it carries a user name or password, which an address of the settings must not";
    // Drops the port: "[::1]:80" gives "[::1]" and "localhost:80" gives "localhost"; without a
    // colon, npos keeps the whole text. A "[" without "]" yields npos + 1, which wraps to 0, so
    // the host is empty and refused.
    const std::string host =
        authority.empty()
            ? authority
            : authority.substr(0, authority[0] == '[' ? authority.find(']') + 1 : authority.rfind(':'));
    if (host.empty() || host == "[]")
        return "it has no host";
    return PathProblem(rest.substr(authorityEnd));
}

} // namespace KorvelSDK

/*
 * Looks up a request's headers and query parameters by name.
 */
#include "server/http/Call.h"

#include <algorithm>
#include <cctype>

namespace korvel::server
{

std::string Call::Header(const std::string& name) const
{
    // The map holds lower-case names, so "OpenId" must become "openid" to match.
    std::string key = name;
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const auto found = headers.find(key);
    return found == headers.end() ? std::string() : found->second;
}

std::string Call::Query(const std::string& name) const
{
    // Matched with its case; HasQuery tells an empty value from an absent one.
    const auto found = query.find(name);
    return found == query.end() ? std::string() : found->second;
}

} // namespace korvel::server

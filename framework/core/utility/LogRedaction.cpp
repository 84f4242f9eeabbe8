#include "framework/core/utility/LogRedaction.h"

#include <array>
#include <cctype>

namespace KorvelFramework::Utility
{
namespace
{
// Identifiers of the player and the installation, order numbers and signatures, and the real-name
// check's name, identity number and personal identifier.
constexpr std::array<std::string_view, 20> SENSITIVE = {
    "openid",  "open_id",     "uuid",  "umid",    "usertag",  "sign",          "ordersn",
    "orderid", "session_key", "token", "unionid", "union_id", "transactionid", "third_party_trade_no",
    "pi",      "idnum",       "realname", "city", "province", "redeemcode"};
// Query parameters masked in URLs: ids of the player and the device, signatures, order numbers, the
// redeem code and the identity number.
constexpr std::array<std::string_view, 8> SENSITIVE_PARAMETERS = {"sign=", "orderSn=", "openId=", "uuid=",
                                                                  "umid=", "code=",    "idNum=",  "openid="};
// The location look-up answers with the player's province and city in its "data".
constexpr std::string_view LOCATION_PATH = "getProvinceByIp";

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Index just past a JSON string that starts at `open` (the opening quote), honouring escapes.
std::size_t SkipJsonString(std::string_view text, std::size_t open)
{
    std::size_t i = open + 1;
    while (i < text.size())
    {
        if (text[i] == '\\')
            i += 2;
        else if (text[i] == '"')
            return i + 1;
        else
            ++i;
    }
    return text.size();
}

// Masks the values of "name": value members whose name is sensitive (or is "data", in a line about
// the location look-up).
std::string RedactJsonMembers(std::string_view text)
{
    const bool location = text.find(LOCATION_PATH) != std::string_view::npos;
    const auto sensitive = [location](std::string_view key) {
        return LogRedaction::IsSensitiveName(key) || (location && key == "data");
    };
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size())
    {
        if (text[i] != '"')
        {
            out.push_back(text[i++]);
            continue;
        }
        const std::size_t end = SkipJsonString(text, i);
        const std::string_view key = text.substr(i + 1, end >= i + 2 ? end - i - 2 : 0);
        out.append(text.substr(i, end - i));
        i = end;
        std::size_t j = i;
        while (j < text.size() && text[j] == ' ')
            ++j;
        if (j >= text.size() || text[j] != ':' || !sensitive(key))
            continue;
        ++j;
        while (j < text.size() && text[j] == ' ')
            ++j;
        out.append(text.substr(i, j - i));
        if (j < text.size() && text[j] == '"')
        {
            out.push_back('"');
            out.append(LogRedaction::MASK);
            out.push_back('"');
            i = SkipJsonString(text, j);
        }
        else
        {
            std::size_t k = j;
            while (k < text.size() && text[k] != ',' && text[k] != '}' && text[k] != ' ')
                ++k;
            out.append(LogRedaction::MASK);
            i = k;
        }
    }
    return out;
}

// Masks "?key=..." and "&key=..." up to the next parameter, quote or blank.
std::string RedactParameter(std::string text, std::string_view KEY)
{
    std::size_t from = 0;
    while ((from = text.find(KEY, from)) != std::string::npos)
    {
        if (from == 0 || (text[from - 1] != '?' && text[from - 1] != '&'))
        {
            from += KEY.size();
            continue;
        }
        const std::size_t start = from + KEY.size();
        std::size_t stop = start;
        while (stop < text.size() && text[stop] != '&' && text[stop] != ' ' && text[stop] != '"' && text[stop] != '#')
            ++stop;
        text.replace(start, stop - start, LogRedaction::MASK);
        from = start + LogRedaction::MASK.size();
    }
    return text;
}
} // namespace

bool LogRedaction::IsSensitiveName(std::string_view name)
{
    for (std::string_view sensitive : SENSITIVE)
        if (EqualsNoCase(name, sensitive))
            return true;
    return false;
}

std::string LogRedaction::Redact(std::string_view text)
{
    // Most lines carry nothing to mask; skip the copy work for them.
    const bool maybeJson = text.find('"') != std::string_view::npos;
    const bool maybeQuery = text.find('=') != std::string_view::npos;
    if (!maybeJson && !maybeQuery)
        return std::string(text);
    std::string out = maybeJson ? RedactJsonMembers(text) : std::string(text);
    if (maybeQuery)
        for (std::string_view parameter : SENSITIVE_PARAMETERS)
            out = RedactParameter(std::move(out), parameter);
    return out;
}

} // namespace KorvelFramework::Utility

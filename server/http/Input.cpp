#include "server/http/Input.h"

#include <charconv>

#include "base/JsonText.h"

namespace korvel::server
{

base::Result<nlohmann::ordered_json> Input::Json(const std::string& body)
{
    nlohmann::ordered_json value = base::JsonText::ParseOrDiscarded(body);
    if (value.is_discarded())
    {
        return base::Result<nlohmann::ordered_json>::Failure("body is not JSON");
    }
    return base::Result<nlohmann::ordered_json>::Success(std::move(value));
}

base::Result<nlohmann::ordered_json> Input::Object(const std::string& body)
{
    base::Result<nlohmann::ordered_json> value = Json(body);
    if (value && !value.value->is_object())
    {
        return base::Result<nlohmann::ordered_json>::Failure("body is not a JSON object");
    }
    return value;
}

std::optional<std::int64_t> Input::Integer(std::string_view text)
{
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, problem] = std::from_chars(text.data(), end, value);
    // The whole text must be the number: "-5" passes, while "12x" stops early and is refused, as
    // are a leading space or "+" and values beyond 64 bits.
    if (text.empty() || problem != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

base::Result<std::int64_t> Input::QueryInteger(const Call& call, const std::string& name)
{
    if (!call.HasQuery(name))
        return base::Result<std::int64_t>::Failure("query parameter " + name + " is missing");
    const std::optional<std::int64_t> value = Integer(call.Query(name));
    if (!value)
        return base::Result<std::int64_t>::Failure("query parameter " + name + " is not a whole number");
    return base::Result<std::int64_t>::Success(*value);
}

base::Result<std::string> Input::String(const KorvelSDK::DataStruct::FormText& member, const std::string& name,
                                        bool numbers)
{
    if (member.kind == KorvelSDK::DataStruct::FormText::Absent)
        return base::Result<std::string>::Failure(name + " is missing");
    if (member.Is(numbers))
        return base::Result<std::string>::Success(member.text);
    return base::Result<std::string>::Failure(name + " is not a string");
}

base::Result<std::string> Input::OptionalString(const KorvelSDK::DataStruct::FormText& member, const std::string& name,
                                                bool numbers)
{
    if (member.kind == KorvelSDK::DataStruct::FormText::Absent)
        return base::Result<std::string>::Success(std::string());
    return String(member, name, numbers);
}

base::Result<std::string> Input::Player(const Call& call)
{
    std::string player = call.Header("openid");
    if (player.empty())
        player = call.Header("uuid");
    if (player.empty())
        return base::Result<std::string>::Failure("openid and uuid headers are both missing");
    if (!IsIdentifier(player))
        return base::Result<std::string>::Failure("openid or uuid header is malformed");
    return base::Result<std::string>::Success(std::move(player));
}

bool Input::IsIdentifier(std::string_view text)
{
    if (text.empty() || text.size() > MAX_ID)
        return false;
    // Allows printable ASCII without the space, 0x21 to 0x7E. Bytes from 0x80 up fail one of the
    // two tests whether char is signed or not.
    for (const char c : text)
        if (c <= ' ' || c > '~')
            return false;
    return true;
}

} // namespace korvel::server

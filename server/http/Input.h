#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "base/Result.h"
#include "server/http/Call.h"
#include "sdk/core/records/FormText.h"
#include "sdk/core/records/RecordJson.h"

namespace korvel::server
{

/// Strict readers of what a request carries. Each refuses with a message naming the field instead of
/// guessing, so a handler can refuse the request before it changes anything.
class Input
{
public:
    /// Longest accepted identifier (open id, uuid, template id, code, key).
    static constexpr std::size_t MAX_ID = 128;

    /// The body as a JSON object.
    static base::Result<nlohmann::ordered_json> Object(const std::string& body);
    /// The body as any JSON value.
    static base::Result<nlohmann::ordered_json> Json(const std::string& body);
    /// A whole decimal number, nothing before or after it.
    static std::optional<std::int64_t> Integer(std::string_view text);
    /// A required whole-number query parameter.
    static base::Result<std::int64_t> QueryInteger(const Call& call, const std::string& name);
    /// The body as a request record (its FormText members always read; a member of another kind that
    /// does not read leaves the record as it was); a failure when the body is not a JSON object.
    template <class Form>
    static base::Result<> ReadForm(const std::string& body, Form& form)
    {
        const base::Result<nlohmann::ordered_json> object = Object(body);
        if (!object)
            return base::Result<>::Failure(object.error);
        KorvelSDK::DataStruct::ReadRecord(*object.value, form);
        return base::Result<>::Success();
    }
    /// A member that must be a string (a number is accepted as its decimal text when `numbers`).
    static base::Result<std::string> String(const KorvelSDK::DataStruct::FormText& member, const std::string& name,
                                            bool numbers = false);
    /// A member of a form that is a string when present (a number too, when `numbers`), empty when
    /// absent; a failure for a member of another type.
    static base::Result<std::string> OptionalString(const KorvelSDK::DataStruct::FormText& member,
                                                    const std::string& name, bool numbers = false);
    /// The calling player: the "openid" header, else the "uuid" header; a failure when both are
    /// missing or the one given is malformed.
    static base::Result<std::string> Player(const Call& call);
    /// True for 1..MAX_ID printable ASCII characters without blanks.
    static bool IsIdentifier(std::string_view text);
};

} // namespace korvel::server

#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "server/http/Call.h"

namespace korvel::server
{

/// Codes of the answer envelope beside 200. Refusals of a well-formed request (an unknown code, a
/// wrong sign) travel with HTTP status 200 so that the game reads the envelope; malformed requests,
/// oversized bodies and storage failures also set the HTTP status.
enum class EnvelopeCode
{
    Ok = 200,
    BadRequest = 400,
    Unauthorized = 401,
    Forbidden = 403,
    NotFound = 404,
    Conflict = 409,
    Gone = 410,
    TooLarge = 413,
    ServerError = 500,
};

/// The answer envelope {"code", "msg", "data"} every game-server endpoint answers in.
class Envelope
{
public:
    /// Code 200, message "success", the given payload.
    static Reply Ok(nlohmann::ordered_json data = nullptr);
    /// A refusal of a well-formed request: HTTP 200, the envelope carries `code` and `message`.
    static Reply Refuse(EnvelopeCode code, const std::string& message);
    /// A malformed request: HTTP 400 and a 400 envelope naming what is wrong.
    static Reply BadRequest(const std::string& message);
    /// HTTP status and envelope code alike (404 route, 413 body, 500 storage).
    static Reply Error(EnvelopeCode code, const std::string& message);
    /// A transaction that did not commit: logs `error` and answers a 500 envelope without it.
    static Reply StorageFailed(const std::string& error);
    /// The envelope text itself.
    static std::string Text(int code, const std::string& message, const nlohmann::ordered_json& data);
};

} // namespace korvel::server

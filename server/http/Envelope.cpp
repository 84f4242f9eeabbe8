#include "server/http/Envelope.h"

#include "base/Log.h"
#include "sdk/core/records/RootData.h"

namespace korvel::server
{

std::string Envelope::Text(int code, const std::string& message, const nlohmann::ordered_json& data)
{
    return KorvelSDK::DataStruct::RootData::Text(code, message, data);
}

Reply Envelope::Ok(nlohmann::ordered_json data)
{
    return Reply{200, "application/json", Text(200, "success", data)};
}

Reply Envelope::Refuse(EnvelopeCode code, const std::string& message)
{
    // Forbidden, for instance, gives HTTP 200 with "code": 403 and null data.
    return Reply{200, "application/json", Text(static_cast<int>(code), message, nullptr)};
}

Reply Envelope::BadRequest(const std::string& message)
{
    return Error(EnvelopeCode::BadRequest, message);
}

Reply Envelope::Error(EnvelopeCode code, const std::string& message)
{
    // The enum value doubles as the HTTP status, so its members must stay valid status codes.
    const int status = static_cast<int>(code);
    return Reply{status, "application/json", Text(status, message, nullptr)};
}

Reply Envelope::StorageFailed(const std::string& error)
{
    base::Log::Error("storage: " + error);
    return Error(EnvelopeCode::ServerError, "storage failed, nothing was changed");
}

} // namespace korvel::server

/*
 * Checks a player's real name and identity number and tells whether the player is an adult. The
 * name is only tested for being present and short enough, while IdentityNumber judges the number
 * and supplies the birth date for the age. Neither value is stored or returned.
 */
#include "server/services/RealNameService.h"

#include "framework/core/utility/Ecryption.h"
#include "sdk/core/records/AuthenticationCheckData.h"
#include "sdk/core/records/RecordJson.h"
#include "server/http/Envelope.h"
#include "server/http/Input.h"
#include "server/services/IdentityNumber.h"

namespace korvel::server
{

void RealNameService::Register(Router& router)
{
    router.Add("POST", "/app/antiAddiction/authenticationCheck", [this](const Call& call) { return Check(call); });
}

Reply RealNameService::Check(const Call& call)
{
    std::string error;
    const auto body = Input::Object(call.body, error);
    if (!body)
        return Envelope::BadRequest(error);
    const auto number = Input::String(*body, "idNum", error);
    const auto name = Input::String(*body, "realName", error);
    if (!number || !name)
        return Envelope::BadRequest(error);
    // A name of only spaces and tabs counts as empty. The length is measured in bytes.
    if (name->find_first_not_of(" \t") == std::string::npos || name->size() > MAX_NAME)
        return Envelope::Refuse(EnvelopeCode::BadRequest, "the name is empty or too long");
    const IdentityCheck check = IdentityNumber::Check(*number, IdentityNumber::Today());
    if (!check.valid)
        return Envelope::Refuse(EnvelopeCode::BadRequest, check.problem);

    KorvelSDK::DataStruct::AuthenticationCheckData data;
    data.authenticationStatus = 1;
    // The 18th birthday itself already counts as adult.
    data.isAdult = IdentityNumber::Age(check.birth, IdentityNumber::Today()) >= 18 ? 1 : 0;
    // Random for each successful check and not derived from the name or number, so repeating a
    // check gives a different value.
    data.pi = KorvelFramework::Utility::Ecryption::ToHex(KorvelFramework::Utility::Ecryption::RandomBytes(19));
    return Envelope::Ok(KorvelSDK::DataStruct::WriteRecord(data));
}

} // namespace korvel::server

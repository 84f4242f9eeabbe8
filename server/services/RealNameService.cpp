/*
 * Decides a real-name check from the submitted form alone and derives a keyed digest of the
 * identity number for the answer. Check refuses a bad name or number before it asks Key for the
 * secret, so a refused form causes no database access. Key fetches or creates that secret in the
 * database and then answers from memory, with keyMutex guarding the copy.
 */
#include "server/services/RealNameService.h"

#include "base/codec/Ecryption.h"
#include "sdk/core/records/AuthenticationCheckData.h"
#include "sdk/core/records/AuthenticationCheckForm.h"
#include "sdk/core/records/RecordJson.h"
#include "server/http/Envelope.h"
#include "server/http/Input.h"
#include "server/services/IdentityNumber.h"

namespace korvel::server
{
namespace
{
using KorvelFramework::Utility::Ecryption;

constexpr std::size_t PI_DIGITS = 38;
} // namespace

void RealNameService::Register(Router& router)
{
    router.Add("POST", "/app/antiAddiction/authenticationCheck", [this](const Call& call) { return Check(call); });
}

Reply RealNameService::Check(const Call& call)
{
    KorvelSDK::DataStruct::AuthenticationCheckForm form;
    if (const base::Result<> read = Input::ReadForm(call.body, form); !read)
        return Envelope::BadRequest(read.error);
    const base::Result<std::string> number = Input::String(form.idNum, "idNum");
    const base::Result<std::string> name = Input::String(form.realName, "realName");
    // The refusal names the last field that failed.
    if (!number || !name)
        return Envelope::BadRequest(!name ? name.error : number.error);
    // The search finds nothing both for an empty name and for one of only spaces and tabs. The
    // size counts bytes, so 100 pass and 101 are refused.
    if (name.value->find_first_not_of(" \t") == std::string::npos || name.value->size() > MAX_NAME)
        return Envelope::Refuse(EnvelopeCode::BadRequest, "the name is empty or too long");
    const IdentityCheck check = IdentityNumber::Check(*number.value, IdentityNumber::Today());
    if (!check.valid)
        return Envelope::Refuse(EnvelopeCode::BadRequest, check.problem);

    const std::string secret = Key();
    if (secret.empty())
        return Envelope::StorageFailed("the real-name key cannot be read");

    KorvelSDK::DataStruct::AuthenticationCheckData data;
    data.authenticationStatus = 1;
    data.isAdult = IdentityNumber::Age(check.birth, IdentityNumber::Today()) >= 18 ? 1 : 0;
    data.pi = Ecryption::Sha256Hmac(check.normalised, secret).substr(0, PI_DIGITS);
    return Envelope::Ok(KorvelSDK::DataStruct::WriteRecord(data));
}

std::string RealNameService::Key()
{
    // Held during the transaction too, so threads that arrive together wait for one lookup instead
    // of each running their own.
    std::lock_guard lock(keyMutex);
    if (!key.empty())
        return key;
    const std::string fresh = Ecryption::ToHex(Ecryption::RandomBytes(32));
    std::string stored;
    // The first server to get here makes the key; every other one reads that one.
    const base::Result<> made = context.storage.Transact([&](StorageSession& session) {
        session.Exec("INSERT INTO server_keys (name, secret) VALUES ('pi', ?) ON CONFLICT (name) DO NOTHING", {fresh});
        const auto rows = session.Query("SELECT secret FROM server_keys WHERE name = 'pi'");
        if (!rows.empty() && rows[0][0])
            stored = *rows[0][0];
    });
    // On failure the key stays empty, which Check turns into a storage error, and the next call
    // tries again.
    if (made)
        key = stored;
    return key;
}

} // namespace korvel::server

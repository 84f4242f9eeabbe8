/*
 * Stores and deletes a player's subscribe messages, one transaction per request. Both handlers
 * first settle who the player is, then read the same form type, and touch storage only after their
 * input checks have passed. The row counts that the statements return carry the outcome: for a
 * push, zero means the limit was met; for a cancel, the count is the answer itself.
 */
#include "server/services/SubscribeService.h"

#include "base/JsonText.h"
#include "server/http/Envelope.h"
#include "server/http/Input.h"
#include "sdk/core/records/RecordJson.h"
#include "sdk/core/records/SubscribeCancelled.h"
#include "sdk/core/records/SubscribeForm.h"

namespace korvel::server
{
namespace
{
using KorvelSDK::DataStruct::FormText;
using KorvelSDK::DataStruct::SubscribeCancelled;
using KorvelSDK::DataStruct::SubscribeForm;
} // namespace

void SubscribeService::Register(Router& router)
{
    router.Add("POST", "/mini/subscribe/subscribeMessage", [this](const Call& call) { return Subscribe(call); });
    router.Add("POST", "/mini/subscribe/cancelSubscribe", [this](const Call& call) { return Cancel(call); });
}

Reply SubscribeService::Subscribe(const Call& call)
{
    const base::Result<std::string> caller = Input::Player(call);
    if (!caller)
        return Envelope::BadRequest(caller.error);
    // Refers into caller, which must therefore outlive the transaction below.
    const std::string& player = *caller.value;
    SubscribeForm form;
    if (const base::Result<> read = Input::ReadForm(call.body, form); !read)
        return Envelope::BadRequest(read.error);
    const base::Result<std::string> templateId = Input::String(form.template_id, "template_id");
    const base::Result<std::string> data = Input::String(form.data, "data");
    const base::Result<std::string> expire = Input::String(form.expire, "expire", true);
    // The refusal names the last field that failed.
    if (!templateId || !data || !expire)
        return Envelope::BadRequest(!expire ? expire.error : !data ? data.error : templateId.error);
    if (!Input::IsIdentifier(*templateId.value))
        return Envelope::BadRequest("template_id is empty or malformed");
    // Parsed only to prove that data holds a JSON object. The row gets the original text, so its
    // spacing and key order stay as sent.
    KorvelSDK::DataStruct::RecordDictionary<nlohmann::ordered_json> fields;
    if (!KorvelSDK::DataStruct::ReadDictionary(base::JsonText::ParseOrDiscarded(*data.value), fields))
        return Envelope::BadRequest("data is not the text of a JSON object");
    if (data.value->size() > MAX_DATA)
        return Envelope::BadRequest("data is longer than 4096 bytes");
    // The parsed number is dropped as well: expire is stored as the text that was sent.
    if (!Input::Integer(*expire.value))
        return Envelope::BadRequest("expire is not a whole number");
    // Only an absent messageType becomes "1". One that is present but unusable is refused, not
    // replaced by the default.
    const base::Result<std::string> messageType = form.messageType.kind == FormText::Absent
                                                      ? base::Result<std::string>::Success("1")
                                                      : Input::String(form.messageType, "messageType");
    if (!messageType)
        return Envelope::BadRequest(messageType.error);
    if (!Input::IsIdentifier(*messageType.value))
        return Envelope::BadRequest("messageType is empty or malformed");
    std::int64_t stored = 0;
    const base::Result<> kept = context.storage.Transact([&](StorageSession& session) {
        // The SELECT yields its row only while the player's count is below the limit: at 49 rows
        // the insert returns 1, at 50 it returns 0. The player is bound twice because each "?"
        // takes the next value in order.
        stored = session.Exec("INSERT INTO subscriptions (player, template_id, data, expire, message_type, created_ms) "
                              "SELECT ?, ?, ?, ?, ?, ? WHERE (SELECT COUNT(*) FROM subscriptions WHERE player = ?) < ?",
                              {player, *templateId.value, *data.value, *expire.value, *messageType.value, ServiceContext::NowMs(), player,
                               MAX_PER_PLAYER});
    });
    if (!kept)
        return Envelope::StorageFailed(kept.error);
    // Storage errors have returned above, so zero here can only mean that the limit condition was
    // false.
    if (stored == 0)
        return Envelope::Refuse(EnvelopeCode::Forbidden, "a player keeps at most 50 subscribe messages");
    return Envelope::Ok();
}

// Needs only template_id from the form and ignores the other fields. A template without messages
// is no error: the answer is then a count of 0, so a repeated cancel also succeeds.
Reply SubscribeService::Cancel(const Call& call)
{
    const base::Result<std::string> caller = Input::Player(call);
    if (!caller)
        return Envelope::BadRequest(caller.error);
    const std::string& player = *caller.value;
    SubscribeForm form;
    if (const base::Result<> read = Input::ReadForm(call.body, form); !read)
        return Envelope::BadRequest(read.error);
    const base::Result<std::string> templateId = Input::String(form.template_id, "template_id");
    if (!templateId)
        return Envelope::BadRequest(templateId.error);
    std::int64_t removed = 0;
    const base::Result<> stored = context.storage.Transact([&](StorageSession& session) {
        // Both conditions are needed: without the player, the delete would reach other players'
        // messages of the same template.
        removed = session.Exec("DELETE FROM subscriptions WHERE player = ? AND template_id = ?", {player, *templateId.value});
    });
    if (!stored)
        return Envelope::StorageFailed(stored.error);
    return Envelope::Ok(WriteRecord(SubscribeCancelled{removed}));
}

} // namespace korvel::server

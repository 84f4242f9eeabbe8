/*
 * Builds the forms for scheduling and cancelling subscribe messages and posts them to the server.
 * Send wraps plain texts and passes them to Push; Push and Cancel both go through one Post helper,
 * which holds the consent check. Outcomes end up in the log, so callers get no result back.
 */
#include "sdk/online/SubscribeManager.h"

#include "framework/core/http/HttpManager.h"
#include "framework/core/utility/Debug.h"
#include "sdk/core/FormBody.h"
#include "sdk/core/KV.h"
#include "sdk/core/KVSDKManager.h"
#include "sdk/core/records/RecordJson.h"
#include "sdk/core/records/RootData.h"
#include "sdk/core/records/SubscribeForm.h"

namespace KorvelSDK
{
namespace
{
using KorvelFramework::HttpForm;
using KorvelFramework::HttpManager;
using KorvelFramework::Utility::Debug;

/// The message type of every subscribe request: a notice pushed by the server.
constexpr const char* MESSAGE_TYPE = "1";

/// Logs `name` + ".suc:" for an envelope with code 200, `name` + ".error:" for anything else.
void Answer(const std::string& name, const std::string& text, bool arrived)
{
    // The arrival flag is tested first, so the text of a transport error is never parsed as an
    // envelope.
    const bool accepted = arrived && DataStruct::RootData::CodeOf(text).value == DataStruct::RootData::SUCCESS;
    Debug::LogSDK(name + (accepted ? ".suc:" : ".error:") + text);
}

// Without consent the request is dropped, not queued: the caller has to send it again later.
void Post(const std::string& path, const HttpForm& body, const std::string& name)
{
    // A subscribe request carries the player's ids: none leaves before the privacy consent.
    if (!KVSDKManager::Instance().IsConsentGiven())
        return Debug::LogSDK(name + ".fail no privacy consent yet");
    // The handlers copy the name and use no manager state, so an answer may arrive after Shutdown.
    HttpManager::Instance().Post1(
        path, body, [name](const std::string& text) { Answer(name, text, true); },
        [name](const std::string& text) { Answer(name, text, false); },
        KV::SDK() ? KV::SDK()->GetHttpHeader() : KorvelFramework::HttpHeaders{});
}
} // namespace

SubscribeManager& SubscribeManager::Instance()
{
    if (!instance)
        instance.reset(new SubscribeManager());
    return *instance;
}

void SubscribeManager::Shutdown() { instance.reset(); }

void SubscribeManager::RequestSubscribeMessage(const std::vector<std::string>&, Callback, Callback)
{
    Debug::LogSDK("SubscribeManager.RequestSubscribeMessage");
}

void SubscribeManager::Send(const std::string& templateId,
                            const std::vector<std::pair<std::string, std::string>>& dict, int expire)
{
    // Keeps the order of the given pairs: {"thing1", "Hi"} becomes "thing1": {"value": "Hi"} once
    // Push writes it as JSON.
    Data data;
    for (const auto& [field, text] : dict)
        data.emplace_back(field, DataStruct::SubscribeValue{text});
    Push(templateId, data, expire);
}

void SubscribeManager::Push(const std::string& templateId, const Data& data, int expire)
{
    using DataStruct::FormText;
    Post("mini/subscribe/subscribeMessage",
         FormBody(DataStruct::SubscribeForm{FormText::Of(templateId), FormText::Of(DataStruct::WriteDictionary(data).dump()),
                                            FormText::Of(std::to_string(expire)), FormText::Of(MESSAGE_TYPE)}),
         "SubscribeManager.Push");
}

// Fills in just the template and the message type; a cancellation carries no data or expiry.
void SubscribeManager::Cancel(const std::string& templateId)
{
    DataStruct::SubscribeForm form;
    form.template_id = DataStruct::FormText::Of(templateId);
    form.messageType = DataStruct::FormText::Of(MESSAGE_TYPE);
    Post("mini/subscribe/cancelSubscribe", FormBody(form), "SubscribeManager.Cancel");
}

} // namespace KorvelSDK

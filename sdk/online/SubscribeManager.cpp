#include "sdk/online/SubscribeManager.h"

#include "framework/core/http/HttpManager.h"
#include "framework/core/utility/Debug.h"
#include "sdk/core/KV.h"
#include "sdk/core/KVSDKManager.h"
#include "sdk/core/records/RecordJson.h"
#include "sdk/core/records/RootData.h"

namespace KorvelSDK
{
namespace
{
using KorvelFramework::HttpForm;
using KorvelFramework::HttpManager;
using KorvelFramework::Utility::Debug;

/// Logs `name` + ".suc:" for an envelope with code 200, `name` + ".error:" for anything else.
void Answer(const std::string& name, const std::string& text, bool arrived)
{
    std::string problem;
    const bool accepted = arrived && DataStruct::RootData::CodeOf(text, problem) == DataStruct::RootData::SUCCESS;
    Debug::LogSDK(name + (accepted ? ".suc:" : ".error:") + text);
}

void Post(const std::string& path, const HttpForm& body, const std::string& name)
{
    // A subscribe request carries the player's ids: none leaves before the privacy consent.
    if (!KVSDKManager::Instance().IsConsentGiven())
        return Debug::LogSDK(name + ".fail no privacy consent yet");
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
    Data data;
    for (const auto& [field, text] : dict)
        data.emplace_back(field, DataStruct::SubscribeValue{text});
    Push(templateId, data, expire);
}

void SubscribeManager::Push(const std::string& templateId, const Data& data, int expire)
{
    Post("mini/subscribe/subscribeMessage",
         HttpForm{{"template_id", templateId},
                  {"data", DataStruct::WriteDictionary(data).dump()},
                  {"expire", std::to_string(expire)},
                  {"messageType", "1"}},
         "SubscribeManager.Push");
}

void SubscribeManager::Cancel(const std::string& templateId)
{
    Post("mini/subscribe/cancelSubscribe", HttpForm{{"template_id", templateId}, {"messageType", "1"}},
         "SubscribeManager.Cancel");
}

} // namespace KorvelSDK

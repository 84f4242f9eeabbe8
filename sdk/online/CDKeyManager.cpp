#include "sdk/online/CDKeyManager.h"

#include <nlohmann/json.hpp>

#include "base/JsonText.h"
#include "engine/core/Preferences.h"
#include "base/codec/Ecryption.h"
#include "framework/core/http/HttpManager.h"
#include "framework/core/utility/Debug.h"
#include "sdk/core/KV.h"
#include "sdk/core/KVSDKManager.h"
#include "sdk/core/SDKEvent.h"
#include "sdk/online/QueryValue.h"

namespace KorvelSDK
{
namespace
{
using KorvelFramework::Utility::Debug;
using Json = nlohmann::ordered_json;

std::size_t CodePoints(const std::string& text)
{
    std::size_t count = 0;
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++count;
    return count;
}

/// Reads the data record; false with `problem` naming the first field of the wrong type.
bool ReadData(const Json& json, RedeemCodeData& data, std::string& problem)
{
    if (!json.is_object())
    {
        problem = "data: expected an object";
        return false;
    }
    bool ok = true;
    const auto text = [&](const char* name, std::string& out) {
        const auto it = json.find(name);
        if (it == json.end() || it->is_null())
            return;
        if (!it->is_string())
        {
            ok = false;
            problem = std::string("data.") + name + ": expected a string";
            return;
        }
        out = it->get<std::string>();
    };
    const auto number = [&](const char* name, int& out) {
        const auto it = json.find(name);
        if (it == json.end() || it->is_null())
            return;
        if (!it->is_number_integer())
        {
            ok = false;
            problem = std::string("data.") + name + ": expected a whole number";
            return;
        }
        out = it->get<int>();
    };
    text("redeemCode", data.redeemCode);
    number("type", data.type);
    text("gameName", data.gameName);
    number("redeemStatus", data.redeemStatus);
    number("actionId", data.actionId);
    text("actionName", data.actionName);
    number("pNum", data.pNum);
    text("expireEnd", data.expireEnd);
    text("goodsName", data.goodsName);
    number("goodsNum", data.goodsNum);
    number("uniqueId", data.uniqueId);
    return ok;
}

std::string DataText(const RedeemCodeData& data)
{
    return Json{{"redeemCode", data.redeemCode}, {"type", data.type},           {"gameName", data.gameName},
                {"redeemStatus", data.redeemStatus}, {"actionId", data.actionId}, {"actionName", data.actionName},
                {"pNum", data.pNum},                 {"expireEnd", data.expireEnd}, {"goodsName", data.goodsName},
                {"goodsNum", data.goodsNum},         {"uniqueId", data.uniqueId}}
        .dump();
}
} // namespace

CDKeyManager& CDKeyManager::GetInstance()
{
    if (!instance)
        instance.reset(new CDKeyManager());
    return *instance;
}

void CDKeyManager::Shutdown() { instance.reset(); }

bool CDKeyManager::FirstGrant(const std::string& code)
{
    const std::string digest = KorvelFramework::Utility::Ecryption::MD5HashString(code);
    Json granted = base::JsonText::ParseOrDiscarded(engine::Preferences::GetString(GRANTED_KEY, "[]"));
    if (!granted.is_array())
        granted = Json::array();
    for (const Json& kept : granted)
        if (kept == digest)
            return false;
    granted.push_back(digest);
    while (granted.size() > MAX_GRANTED)
        granted.erase(granted.begin());
    engine::Preferences::SetString(GRANTED_KEY, granted.dump());
    return true;
}

bool CDKeyManager::CheckCode(const std::string& code)
{
    const std::size_t length = CodePoints(code);
    return length > 5 && length <= 32;
}

void CDKeyManager::ReqCdkey(const std::string& code, Success suc, Failure fail)
{
    if (!CheckCode(code))
    {
        if (fail)
            fail(KVCdkeyError::codeErr);
        return;
    }
    RequestCodeInfo(
        code,
        [code, suc, fail](const RedeemCodeData& data) {
            if (data.redeemStatus != 0 || !FirstGrant(code))
            {
                if (fail)
                    fail(KVCdkeyError::hasUsed);
                return;
            }
            if (suc)
                suc(data);
            SDKEvent::ReqCdkeySuc(DataText(data));
        },
        fail);
}

std::string CDKeyManager::RequestPath(const std::string& code, const std::string& uuid, const std::string& openId)
{
    return "kv/redeem/updateStatus?code=" + QueryValue::Encode(code) + "&uuid=" + QueryValue::Encode(uuid) +
           "&openId=" + QueryValue::Encode(openId);
}

void CDKeyManager::RequestCodeInfo(const std::string& code, Success suc, Failure fail)
{
    KVSDKBase* sdk = KV::SDK();
    KVSDKManager::Instance().Screens().ShowLoading(5.0f);
    const auto answered = [suc, fail](const std::string& text) {
        KVSDKManager::Instance().Screens().HideLoading();
        Json answer;
        std::string problem;
        if (!base::JsonText::Parse(text, answer, problem) || !answer.is_object())
        {
            Debug::LogSDK(problem.empty() ? "CDKeyManager: the answer is not an object" : problem);
            if (fail)
                fail(KVCdkeyError::reqErr);
            return;
        }
        const auto status = answer.find("code");
        const auto data = answer.find("data");
        if (status == answer.end() || !status->is_number_integer())
        {
            Debug::LogSDK("CDKeyManager: the answer has no whole-number code");
            if (fail)
                fail(KVCdkeyError::reqErr);
            return;
        }
        // A server error says nothing about the code: the player may try it again.
        if (status->get<int>() >= 500)
        {
            if (fail)
                fail(KVCdkeyError::reqErr);
            return;
        }
        if (status->get<int>() != 200 || data == answer.end() || data->is_null())
        {
            if (fail)
                fail(KVCdkeyError::hasUsed);
            return;
        }
        RedeemCodeData record;
        if (!ReadData(*data, record, problem))
        {
            Debug::LogSDK(problem);
            if (fail)
                fail(KVCdkeyError::reqErr);
            return;
        }
        if (suc)
            suc(record);
    };
    const auto failed = [fail](const std::string&) {
        KVSDKManager::Instance().Screens().HideLoading();
        if (fail)
            fail(KVCdkeyError::reqErr);
    };
    KorvelFramework::HttpManager::Instance().Get1(RequestPath(code, sdk ? sdk->GetUUID() : "", sdk ? sdk->GetOpenId() : ""),
                                                  answered, failed,
                                                  sdk ? sdk->GetHttpHeader() : KorvelFramework::HttpHeaders{});
}

} // namespace KorvelSDK

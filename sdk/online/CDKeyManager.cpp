/*
 * Redeems a gift code and keeps one installation from granting the same code twice. ReqCdkey
 * checks the length, RequestCodeInfo asks the server and sorts its answer into success or an
 * error, and FirstGrant then compares the code with the digests kept in the preferences. Only a
 * first grant reaches the caller's success handler and, after it, the event listeners.
 */
#include "sdk/online/CDKeyManager.h"

#include <algorithm>

#include "base/JsonText.h"
#include "engine/core/Preferences.h"
#include "base/codec/Ecryption.h"
#include "framework/core/http/HttpManager.h"
#include "framework/core/utility/Debug.h"
#include "sdk/core/KV.h"
#include "sdk/core/KVSDKManager.h"
#include "sdk/core/SDKEvent.h"
#include "sdk/core/records/RecordJson.h"
#include "sdk/core/records/RootData.h"
#include "sdk/online/QueryValue.h"

namespace KorvelSDK
{
namespace
{
using KorvelFramework::Utility::Debug;
using DataStruct::RootData;

// Counts every byte that is not a UTF-8 continuation byte (binary 10xxxxxx). The two bytes C3 A9
// count as one: C3 masks to C0 and is counted, A9 masks to 80 and is not.
std::size_t CodePoints(const std::string& text)
{
    std::size_t count = 0;
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++count;
    return count;
}
} // namespace

CDKeyManager& CDKeyManager::GetInstance()
{
    // Created on first use, and again after a Shutdown. Plain new is needed because
    // std::make_unique cannot reach the private constructor.
    if (!instance)
        instance.reset(new CDKeyManager());
    return *instance;
}

void CDKeyManager::Shutdown() { instance.reset(); }

// Asking also records the code, so a second call with the same code returns false; call it only
// when the grant really follows.
bool CDKeyManager::FirstGrant(const std::string& code)
{
    const std::string digest = KorvelFramework::Utility::Ecryption::MD5HashString(code);
    std::vector<std::string> granted;
    DataStruct::ReadList(base::JsonText::ParseOrDiscarded(engine::Preferences::GetString(GRANTED_KEY, "[]")), granted);
    if (std::find(granted.begin(), granted.end(), digest) != granted.end())
        return false;
    granted.push_back(digest);
    // With 65 digests the range covers just the first, oldest one, leaving 64.
    if (granted.size() > MAX_GRANTED)
        granted.erase(granted.begin(), granted.end() - MAX_GRANTED);
    engine::Preferences::SetString(GRANTED_KEY, DataStruct::WriteList(granted).dump());
    return true;
}

bool CDKeyManager::CheckCode(const std::string& code)
{
    // Measured in characters, not bytes: six three-byte characters are 18 bytes and pass as 6.
    // Lengths 6 and 32 pass, 5 and 33 do not.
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
            // FirstGrant runs only when redeemStatus is 0, so a code the server reports otherwise
            // is not remembered. The digest is stored before `suc` runs.
            if (data.redeemStatus != 0 || !FirstGrant(code))
            {
                if (fail)
                    fail(KVCdkeyError::hasUsed);
                return;
            }
            if (suc)
                suc(data);
            SDKEvent::ReqCdkeySuc(DataStruct::RecordText(data));
        },
        fail);
}

std::string CDKeyManager::RequestPath(const std::string& code, const std::string& uuid, const std::string& openId)
{
    // Encoding keeps a & or = inside a value from being read as another parameter.
    return "kv/redeem/updateStatus?code=" + QueryValue::Encode(code) + "&uuid=" + QueryValue::Encode(uuid) +
           "&openId=" + QueryValue::Encode(openId);
}

void CDKeyManager::RequestCodeInfo(const std::string& code, Success suc, Failure fail)
{
    // Without an SDK the request still goes out, with empty ids and empty headers.
    KVSDKBase* sdk = KV::SDK();
    KVSDKManager::Instance().Screens().ShowLoading(5.0f);
    const auto answered = [suc, fail](const std::string& text) {
        KVSDKManager::Instance().Screens().HideLoading();
        const base::Result<int> code = RootData::CodeOf(text);
        const std::optional<int> status = code.value;
        if (!status)
        {
            Debug::LogSDK("CDKeyManager: " + code.error);
            if (fail)
                fail(KVCdkeyError::reqErr);
            return;
        }
        // A server error says nothing about the code: the player may try it again.
        if (*status >= 500)
        {
            if (fail)
                fail(KVCdkeyError::reqErr);
            return;
        }
        RedeemCodeRespon answer;
        // Only a successful answer is parsed. For another status an empty result stands in, so
        // that a refusal is reported as hasUsed further down and not as a reading error.
        const base::Result<> read = *status == RootData::SUCCESS ? DataStruct::ParseRecord(text, answer)
                                                                            : base::Result<>{};
        if (!read)
        {
            Debug::LogSDK(read.error);
            if (fail)
                fail(KVCdkeyError::reqErr);
            return;
        }
        // A success without data also ends as hasUsed, because there is no reward to hand over.
        if (*status != RootData::SUCCESS || !answer.data)
        {
            if (fail)
                fail(KVCdkeyError::hasUsed);
            return;
        }
        const RedeemCodeData& record = *answer.data;
        if (suc)
            suc(record);
    };
    // A request that failed says nothing about the code, so it reports reqErr and records no
    // digest; the player can try again.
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

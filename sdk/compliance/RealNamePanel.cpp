/*
 * Carries one identity check from the button press to its result. OnConfirmBtnClick filters the
 * two inputs, AuthenticationRequest tests the target address and posts the form, and either
 * OnAnswer or OnTransportFailure takes the outcome. The handle in `request` links these steps: it
 * blocks a second press while a check runs and lets OnDestroy stop it. The loading overlay goes up
 * just before the post, so each way a check can end has to take it down again.
 */
#include "sdk/compliance/RealNamePanel.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "framework/core/FrameworkConfig.h"
#include "framework/core/http/HttpManager.h"
#include "framework/core/utility/Debug.h"
#include "sdk/core/DataStruct.h"
#include "sdk/core/FormBody.h"
#include "sdk/core/records/AuthenticationCheckForm.h"
#include "sdk/core/KV.h"
#include "sdk/core/KVSDKBase.h"
#include "sdk/core/KVSDKManager.h"
#include "sdk/core/StoragerManager.h"

namespace KorvelSDK
{
namespace
{
void Toast(const std::string& text) { KVSDKManager::Instance().Screens().Toast(text, RealNamePanel::TOAST_SECONDS); }
std::string Text(const std::string& key) { return KVSDKManager::Instance().Screens().Text(key); }
} // namespace

void RealNamePanel::OnCreate()
{
    Dialog::OnCreate();
    _nameInput = GetCompoentWithPath<engine::InputField>("NameInput");
    _idCardInput = GetCompoentWithPath<engine::InputField>("IDCardInput");
    _cofirmBtn = GetCompoentWithPath<engine::Button>("ConfirmBtn");
    // A layout without this part gives an empty reference, so the screen still opens but nothing
    // can start a check.
    if (_cofirmBtn)
        _cofirmBtn->onClick.Subscribe([this] { OnConfirmBtnClick(); });
}

void RealNamePanel::OnConfirmBtnClick()
{
    // A check already under way answers first; a second tap would send the same data again.
    if (request.IsRunning())
        return;
    // A missing input field reads as an empty string and so ends in the same toast as a field left
    // blank.
    const std::string name = _nameInput ? _nameInput->GetText() : std::string();
    const std::string id = _idCardInput ? _idCardInput->GetText() : std::string();
    if (name.empty())
    {
        KorvelFramework::Utility::Debug::LogSDK("RealNamePanel.OnConfirmBtnClick.name is null");
        Toast(Text("sdk_name_cant_null"));
        return;
    }
    // Only the length is tested here: 17 characters are turned away with a toast, 18 go on to the
    // server, which decides whether the number is real.
    if (id.empty() || (id.size() != 15 && id.size() != 18))
    {
        KorvelFramework::Utility::Debug::LogSDK("RealNamePanel.OnConfirmBtnClick.id is invalid");
        Toast(Text("sdk_idcard_cant_null"));
        return;
    }
    AuthenticationRequest(name, id);
}

void RealNamePanel::AuthenticationRequest(const std::string& name, const std::string& id)
{
    const std::string url = KorvelFramework::FrameworkConfig::BaseUrl + AUTH_PATH;
    // Tested before the overlay is shown and the form is built, so a refusal has nothing to undo.
    if (!IsSafeAddress(url))
    {
        // A name and an identity number never travel unencrypted to another machine.
        KorvelFramework::Utility::Debug::LogSDK(
            "RealNamePanel.AuthenticationRequest.refused: the check is sent only to an https or loopback "
            "address, not to " + url);
        Toast(Text("sdk_unknown_error"));
        return;
    }
    KVSDKManager::Instance().Screens().ShowLoading(LOADING_SECONDS);
    KVSDKBase* sdk = KV::SDK();
    // The braces fill the record by position, number first and name second, the reverse of this
    // method's parameters. Both are strings, so swapping them would still compile.
    const KorvelFramework::HttpForm form = FormBody(DataStruct::AuthenticationCheckForm{
        DataStruct::FormText::Of(id), DataStruct::FormText::Of(name), DataStruct::FormText::Of(sdk ? sdk->GetUUID() : std::string())});
    std::optional<KorvelFramework::HttpHeaders> headers;
    if (sdk)
        headers = sdk->GetHttpHeader();
    // The form lives only for this call; the callbacks hold nothing of it.
    request = KorvelFramework::HttpManager::Instance().Post1(
        AUTH_PATH, form, [this](const std::string& answer) { OnAnswer(answer); },
        [this](const std::string& text) { OnTransportFailure(text); }, headers, 1, 0);
}

void RealNamePanel::OnAnswer(const std::string& answer)
{
    // Comes before the parsing so that none of the exits below leaves the overlay up.
    KVSDKManager::Instance().Screens().HideLoading();
    DataStruct::AuthenticationCheckRespon respon;
    const base::Result<> read = DataStruct::ParseRecord(answer, respon);
    if (!read)
    {
        KorvelFramework::Utility::Debug::LogSDK("RealNamePanel.AuthenticationRequest.error " + read.error);
        Toast(Text("sdk_unknown_error"));
        return;
    }
    // Code 200 alone is not enough: without a data part the answer counts as a failure and the
    // server's own message is shown.
    if (respon.code == 200 && respon.data)
    {
        AuthenticationSuc();
        return;
    }
    // The log masks "pi", "idNum" and "realName" wherever an answer carries them.
    KorvelFramework::Utility::Debug::LogSDK("RealNamePanel.AuthenticationRequest.error " + answer);
    Toast(respon.msg);
}

void RealNamePanel::OnTransportFailure(const std::string& text)
{
    KorvelFramework::Utility::Debug::LogSDK("RealNamePanel.AuthenticationRequest.error " + text);
    // Without this the overlay would cover the screen until its time-out with nothing to wait for.
    KVSDKManager::Instance().Screens().HideLoading();
    Toast(Text("sdk_unknown_error"));
}

void RealNamePanel::AuthenticationSuc()
{
    StoragerManager& storage = StoragerManager::Instance();
    // Written before Close, so code that reacts to the closing already finds the flag set.
    storage.SetInt(storage.kv_isVerified, 1);
    Toast(Text("sdk_auth_suc"));
    Close(true);
}

bool RealNamePanel::IsSafeAddress(const std::string& url)
{
    if (url.rfind("https://", 0) == 0)
        return true;
    if (url.rfind("http://", 0) != 0)
        return false;
    const std::string rest = url.substr(7);
    const std::size_t end = rest.find_first_of("/?#");
    std::string authority = rest.substr(0, end);
    if (authority.find('@') != std::string::npos)
        return false;
    std::string host = authority;
    // An IPv6 host contains colons itself, so it is cut after its bracket. With no closing
    // bracket, npos + 1 wraps to 0 and the empty host is refused.
    if (!host.empty() && host.front() == '[')
        host = host.substr(0, host.find(']') + 1);
    else
        host = host.substr(0, host.find(':'));
    if (host == "localhost" || host == "[::1]")
        return true;
    // 127.0.0.0/8 written as four decimal parts.
    if (host.rfind("127.", 0) != 0)
        return false;
    int parts = 0;
    std::size_t at = 0;
    // The `<=` lets a trailing dot produce one more, empty part, so "127.0.0.1." is refused.
    while (at <= host.size())
    {
        const std::size_t dot = host.find('.', at);
        const std::string part = host.substr(at, dot == std::string::npos ? std::string::npos : dot - at);
        // The length and digit tests must precede std::stoi, which throws on text without digits
        // and on overflow.
        if (part.empty() || part.size() > 3 || part.find_first_not_of("0123456789") != std::string::npos ||
            std::stoi(part) > 255)
            return false;
        ++parts;
        if (dot == std::string::npos)
            break;
        at = dot + 1;
    }
    return parts == 4;
}

// The overlay is hidden only when this screen's own request was running, which leaves one raised
// by other code alone.
void RealNamePanel::OnDestroy()
{
    // A screen closed another way while the check runs: its answer has nowhere to go.
    if (request.IsRunning())
    {
        request.Stop();
        KVSDKManager::Instance().Screens().HideLoading();
    }
    Dialog::OnDestroy();
}

void RealNamePanel::ReadFields(RealNamePanel& panel, base::FieldReader& fields) { Dialog::ReadFields(panel, fields); }

} // namespace KorvelSDK

#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "framework/core/RoutineHandle.h"
#include "framework/ui/dialog/Dialog.h"

namespace base
{
class FieldReader;
} // namespace base

namespace engine
{
class Button;
class InputField;
} // namespace engine

namespace KorvelSDK
{

/// The real-name check: a name and an identity-card number sent to the publisher's anti-addiction
/// service; a success stores "kv_isVerified" = 1 and closes the screen, every failure keeps it open
/// with a toast. The name, the number and the answer's personal identifier are never logged, stored
/// or kept beyond the request, and they go only to an https or a loopback address. Parts:
/// "NameInput", "IDCardInput", "ConfirmBtn".
class RealNamePanel : public KorvelFramework::Dialog
{
public:
    /// The service's path below FrameworkConfig::BaseUrl.
    static constexpr const char* AUTH_PATH = "app/antiAddiction/authenticationCheck";
    static constexpr float TOAST_SECONDS = 1.6f;
    static constexpr float LOADING_SECONDS = 5.0f;

    engine::Ref<engine::InputField> _nameInput;
    engine::Ref<engine::InputField> _idCardInput;
    engine::Ref<engine::Button> _cofirmBtn;

    /// Checks the two inputs locally, then AuthenticationRequest.
    void OnConfirmBtnClick();
    /// Sends the check (one attempt, the framework's time-out) behind the loading overlay.
    void AuthenticationRequest(const std::string& name, const std::string& id);
    /// Stores the verification, toasts "sdk_auth_suc" and closes.
    void AuthenticationSuc();

    /// True when `url` is https, or http to this machine (127.0.0.0/8, localhost, [::1]).
    static bool IsSafeAddress(const std::string& url);

    static void ReadFields(RealNamePanel& panel, base::FieldReader& fields);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void OnAnswer(const std::string& answer);
    void OnTransportFailure(const std::string& text);

    KorvelFramework::RoutineHandle request;
};

} // namespace KorvelSDK

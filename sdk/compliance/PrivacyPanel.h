#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "framework/ui/dialog/Dialog.h"

namespace base
{
class FieldReader;
} // namespace base

namespace engine
{
class Button;
} // namespace engine

namespace KorvelSDK
{

/// The consent screen shown before the first game: opens the privacy policy and the user agreement,
/// stores the consent ("kv_isPrivacy" = 1) on accept and answers OK, answers Cancel on decline (the
/// start-up chain then shows the confirmation). Parts: "PrivacyBtn", "TermsBtn", "CancelBtn", "OKBtn".
class PrivacyPanel : public KorvelFramework::Dialog
{
public:
    engine::Ref<engine::Button> _privacyBtn;
    engine::Ref<engine::Button> _termsBtn;
    engine::Ref<engine::Button> _cancelBtn;
    engine::Ref<engine::Button> _okBtn;

    void OnPrivacyBtnClick();
    void OnTermsBtnClick();
    void OnCancelBtnClick();
    void OnOkBtnClick();

    /// The privacy policy's address: SDKConfig::CustomPrivacy when set, otherwise the data server's
    /// "comm/company/<company>/app/src/main/assets/privacypolicy.txt".
    static std::string PrivacyUrl();
    /// The address of user-agreement page `page` (1 to 3) on the data server.
    static std::string AgreementUrl(int page);
    /// Stores the player's consent for good.
    static void StoreConsent();

    static void ReadFields(PrivacyPanel& panel, base::FieldReader& fields);

protected:
    void OnCreate() override;
};

} // namespace KorvelSDK

#include "sdk/compliance/PrivacyConfirmPPanel.h"

#include "engine/ui/Button.h"
#include "sdk/compliance/PrivacyPanel.h"

namespace KorvelSDK
{

void PrivacyConfirmPPanel::OnCreate()
{
    Dialog::OnCreate();
    _cancelBtn = GetCompoentWithPath<engine::Button>("CancelBtn");
    _okBtn = GetCompoentWithPath<engine::Button>("OKBtn");
    if (_cancelBtn)
        _cancelBtn->onClick.Subscribe([this] { OnCancelBtnClick(); });
    if (_okBtn)
        _okBtn->onClick.Subscribe([this] { OnOkBtnClick(); });
}

void PrivacyConfirmPPanel::OnCancelBtnClick()
{
    // The quit request is the start-up chain's answer to this result, made once, whatever closed the
    // screen; nothing is stored, so the consent is asked again at the next start.
    Result = KorvelFramework::UIResult::Cancel;
    Close(true);
}

void PrivacyConfirmPPanel::OnOkBtnClick()
{
    PrivacyPanel::StoreConsent();
    Result = KorvelFramework::UIResult::OK;
    Close(true);
}

void PrivacyConfirmPPanel::ReadFields(PrivacyConfirmPPanel& panel, base::FieldReader& fields)
{
    Dialog::ReadFields(panel, fields);
}

} // namespace KorvelSDK

/*
 * Asks for consent to the privacy policy and the terms, and closes with OK or Cancel as its
 * result. Only accepting stores anything. The static functions serve other screens too:
 * PrivacyDetailPPanel downloads from PrivacyUrl, and PrivacyConfirmPPanel stores a late acceptance
 * through StoreConsent.
 */
#include "sdk/compliance/PrivacyPanel.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "framework/core/FrameworkConfig.h"
#include "framework/ui/dialog/DialogManager.h"
#include "sdk/core/KVSDKManager.h"
#include "sdk/core/SDKConfig.h"
#include "sdk/core/StoragerManager.h"

namespace KorvelSDK
{

void PrivacyPanel::OnCreate()
{
    Dialog::OnCreate();
    _privacyBtn = GetCompoentWithPath<engine::Button>("PrivacyBtn");
    _termsBtn = GetCompoentWithPath<engine::Button>("TermsBtn");
    _cancelBtn = GetCompoentWithPath<engine::Button>("CancelBtn");
    _okBtn = GetCompoentWithPath<engine::Button>("OKBtn");
    // The buttons are children of the panel and go with it, so their subscriptions need no undoing.
    if (_privacyBtn)
        _privacyBtn->onClick.Subscribe([this] { OnPrivacyBtnClick(); });
    if (_termsBtn)
        _termsBtn->onClick.Subscribe([this] { OnTermsBtnClick(); });
    if (_cancelBtn)
        _cancelBtn->onClick.Subscribe([this] { OnCancelBtnClick(); });
    if (_okBtn)
        _okBtn->onClick.Subscribe([this] { OnOkBtnClick(); });
}

// The details open as a separate dialog; this panel stays open with its result untouched, so the
// player still has to choose.
void PrivacyPanel::OnPrivacyBtnClick()
{
    KorvelFramework::DialogManager::Instance().Create(
        KVSDKManager::CompliancePath(SDKConfig::PrivacyDetailPanel, "Privacy", "PrivacyDetail"), {},
        KorvelFramework::PanelMaskMode::Block, {});
}

void PrivacyPanel::OnTermsBtnClick()
{
    KorvelFramework::DialogManager::Instance().Create(
        KVSDKManager::CompliancePath(SDKConfig::TermsDetailPanel, "Privacy", "TermsDetail"), {},
        KorvelFramework::PanelMaskMode::Block, {});
}

void PrivacyPanel::OnCancelBtnClick()
{
    // Set before Close, so that code reacting to the closing finds the choice. The stored consent
    // is not touched.
    Result = KorvelFramework::UIResult::Cancel;
    Close(true);
}

void PrivacyPanel::OnOkBtnClick()
{
    // Consent is written before the panel reports OK, so whoever acts on that result finds it
    // already stored.
    StoreConsent();
    Result = KorvelFramework::UIResult::OK;
    Close(true);
}

std::string PrivacyPanel::PrivacyUrl()
{
    // A configured address wins and is returned unchanged, without the data server or company
    // name.
    if (!SDKConfig::CustomPrivacy.empty())
        return SDKConfig::CustomPrivacy;
    // No separator is inserted after DataUrl, so it has to end with a slash itself.
    return KorvelFramework::FrameworkConfig::DataUrl + "comm/company/" + SDKConfig::CompanyName +
           "/app/src/main/assets/privacypolicy.txt";
}

// The page number goes in without padding: 1 gives "agreement_1.jpg" and 10 gives
// "agreement_10.jpg". The custom privacy address has no effect here.
std::string PrivacyPanel::AgreementUrl(int page)
{
    return KorvelFramework::FrameworkConfig::DataUrl + "comm/company/" + SDKConfig::CompanyName +
           "/app/src/main/assets/agreement_" + std::to_string(page) + ".jpg";
}

void PrivacyPanel::StoreConsent()
{
    StoragerManager& storage = StoragerManager::Instance();
    // Storing again just writes the same 1 under the same key, so repeated calls do no harm.
    storage.SetInt(storage.kv_isPrivacy, 1);
}

void PrivacyPanel::ReadFields(PrivacyPanel& panel, base::FieldReader& fields) { Dialog::ReadFields(panel, fields); }

} // namespace KorvelSDK

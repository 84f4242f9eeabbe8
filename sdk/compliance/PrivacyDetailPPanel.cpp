#include "sdk/compliance/PrivacyDetailPPanel.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiRect.h"
#include "framework/core/http/HttpManager.h"
#include "framework/core/utility/UIUtil.h"
#include "framework/ui/language/LanguageText.h"
#include "framework/ui/routine/RoutineManager.h"
#include "sdk/compliance/PrivacyPanel.h"

namespace KorvelSDK
{

void PrivacyDetailPPanel::OnCreate()
{
    Dialog::OnCreate();
    _okBtn = GetCompoentWithPath<engine::Button>("OKBtn");
    _scrollRect = GetCompoentWithPath<engine::ScrollView>("ScrollView");
    _contentText = GetCompoentWithPath<engine::Label>("ScrollView/Content/ContentText");
    if (_okBtn)
        _okBtn->onClick.Subscribe([this] { OnOkBtnClick(); });
}

void PrivacyDetailPPanel::Init(const std::any& param)
{
    Dialog::Init(param);
    SetData(PrivacyPanel::PrivacyUrl());
}

void PrivacyDetailPPanel::SetData(const std::string& url)
{
    // Because the handle is shared, this also cancels a fit still waiting for an earlier text.
    _requestRoutine.Stop();
    // Stopping the routine on close and destruction keeps the callbacks off a screen that is gone.
    _requestRoutine = KorvelFramework::HttpManager::Instance().Get(
        url, KorvelFramework::HttpManager::TextCallback([this](const std::string& text) { ShowText(text); }),
        [](const std::string&) {}, std::nullopt, DOWNLOAD_ATTEMPTS, 0);
}

void PrivacyDetailPPanel::LoadCustom(const std::string& url) { SetData(url); }

void PrivacyDetailPPanel::ShowText(const std::string& text)
{
    if (IsClosing() || !_contentText)
        return;
    // The downloaded policy replaces the authored text for good, also across a language change.
    // An answer in the screen's first frame comes before the localiser's own start, which must not
    // put the authored text back: it is switched off at once, then removed.
    if (auto* localised = _contentText->GetSceneObject().GetComponent<KorvelFramework::LanguageText>())
    {
        localised->SetEnabled(false);
        engine::SceneObject::Destroy(localised);
    }
    _contentText->SetText(text);
    _requestRoutine = KorvelFramework::RoutineManager::Instance().Delay(0.1f, [this] { FitContent(); });
}

void PrivacyDetailPPanel::FitContent()
{
    if (!_contentText || !_scrollRect)
        return;
    engine::UiRect* content = _scrollRect->GetContent();
    if (!content)
        return;
    // The label gets the height its text asks for, and the content 20 units more: a preferred
    // height of 1500 gives a label of 1500 and a content of 1520.
    const float height = _contentText->GetPreferredHeight();
    KorvelFramework::Utility::UIUtil::SetHeight(_contentText->GetSceneObject(), height);
    KorvelFramework::Utility::UIUtil::SetHeight(content->GetSceneObject(), height + 20.0f);
}

void PrivacyDetailPPanel::OnOkBtnClick() { Close(true); }

void PrivacyDetailPPanel::Close(bool _anim)
{
    _requestRoutine.Stop();
    Dialog::Close(_anim);
}

void PrivacyDetailPPanel::OnDestroy()
{
    // Covers a screen that is destroyed without passing through Close; both callbacks capture this
    // panel.
    _requestRoutine.Stop();
    Dialog::OnDestroy();
}

void PrivacyDetailPPanel::ReadFields(PrivacyDetailPPanel& panel, base::FieldReader& fields)
{
    Dialog::ReadFields(panel, fields);
}

} // namespace KorvelSDK

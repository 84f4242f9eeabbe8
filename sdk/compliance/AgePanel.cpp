/*
 * Shows the age notice in the current language with the SDK's age filled in. SetData runs at start
 * and on each language change: it loads the text, replaces the placeholders and schedules
 * FitContent, which sizes the label and the scroll content to the new text. Both the delayed
 * fitting and the language subscription call back into this panel, so OnDestroy ends them.
 */
#include "sdk/compliance/AgePanel.h"

#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiRect.h"
#include "framework/core/utility/Debug.h"
#include "framework/core/utility/UIUtil.h"
#include "framework/ui/language/LanguageManager.h"
#include "framework/ui/routine/RoutineManager.h"
#include "sdk/core/KV.h"
#include "sdk/core/KVSDKBase.h"

namespace KorvelSDK
{

void AgePanel::OnCreate()
{
    Dialog::OnCreate();
    _closeBtn = GetCompoentWithPath<engine::Button>("CloseBtn");
    _scrollRect = GetCompoentWithPath<engine::ScrollView>("ScrollView");
    _contentText = GetCompoentWithPath<engine::Label>("ScrollView/Content/ContentText");
    if (_closeBtn)
        _closeBtn->onClick.Subscribe([this] { OnCloseBtnClick(); });
}

void AgePanel::OnStart()
{
    languageChanged = engine::Subscription(KorvelFramework::LanguageManager::Instance().ChangeLanguageAction,
                                           [this] { SetData(); });
    // The subscription only reports later changes, so the first text is loaded here.
    SetData();
}

void AgePanel::SetData()
{
    const std::string path = "SDKLanguage/Age_" + KorvelFramework::LanguageManager::Instance().CurLanguageName();
    const std::optional<std::string> text = engine::Resources::LoadText(path);
    // A language without a text file keeps whatever the label shows, and a fitting already pending
    // still runs.
    if (!text)
    {
        KorvelFramework::Utility::Debug::LogSDK("AgePanel.SetData.fail: no text " + path);
        return;
    }
    KVSDKBase* sdk = KV::SDK();
    // Without an SDK the age is filled in as 0.
    if (_contentText)
        _contentText->SetText(FillAge(*text, sdk ? sdk->GetAge() : 0));
    // A quick second language change cancels the earlier fitting, leaving one pending, for the
    // newest text.
    fit.Stop();
    fit = KorvelFramework::RoutineManager::Instance().Delay(0.1f, [this] { FitContent(); });
}

std::string AgePanel::FillAge(std::string text, int age)
{
    const std::string placeholder = AGE_PLACEHOLDER;
    const std::string value = std::to_string(age);
    // The search resumes behind the inserted number. With "Age ##AGE##+" and 12, the match at 4
    // turns the text into "Age 12+" and the next search starts at 6.
    for (std::size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + value.size()))
        text.replace(at, placeholder.size(), value);
    return text;
}

void AgePanel::FitContent()
{
    if (!_contentText || !_scrollRect || !_scrollRect->GetContent())
        return;
    const float height = _contentText->GetPreferredHeight();
    KorvelFramework::Utility::UIUtil::SetHeight(_contentText->GetSceneObject(), height);
    // The content is 20 units taller than the text: a preferred height of 480 gives a label of 480
    // and a content of 500.
    KorvelFramework::Utility::UIUtil::SetHeight(_scrollRect->GetContent()->GetSceneObject(), height + 20.0f);
}

void AgePanel::OnCloseBtnClick() { Close(true); }

void AgePanel::OnDestroy()
{
    // Stopped before the base class tears down, since the pending callback captures this panel.
    fit.Stop();
    languageChanged.Reset();
    Dialog::OnDestroy();
}

void AgePanel::ReadFields(AgePanel& panel, base::FieldReader& fields) { Dialog::ReadFields(panel, fields); }

} // namespace KorvelSDK

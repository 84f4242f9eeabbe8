/*
 * Shows the age picture that matches the SDK's current age and opens the age notice on a tap.
 * Start, arriving login data and a language change all lead to SetData, which reads the age afresh
 * and picks the sprite, so no age is stored here.
 */
#include "sdk/compliance/AgeWidget.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiImage.h"
#include "framework/core/utility/Debug.h"
#include "framework/ui/dialog/DialogManager.h"
#include "framework/ui/language/LanguageManager.h"
#include "sdk/core/KV.h"
#include "sdk/core/KVSDKBase.h"
#include "sdk/core/KVSDKManager.h"
#include "sdk/core/SDKConfig.h"
#include "sdk/core/SDKEvent.h"

namespace KorvelSDK
{

void AgeWidget::OnCreate()
{
    BaseComponent::OnCreate();
    _ageBtn = GetSceneObject().GetComponent<engine::Button>();
    _ageImage = GetCompoentWithPath<engine::UiImage>("AgeImage");
    if (_ageBtn)
        _ageBtn->onClick.Subscribe([this] { OnAgeBtnClick(); });
    // The id is kept because OnDestroy needs it to unsubscribe.
    onlineData = SDKEvent::GetOnlineDataSuc.Subscribe([this](const DataStruct::LoginData& data) { OnlineDataSuc(data); });
}

void AgeWidget::OnStart()
{
    languageChanged = engine::Subscription(KorvelFramework::LanguageManager::Instance().ChangeLanguageAction,
                                           [this] { SetData(); });
    SetData();
}

void AgeWidget::OnDestroy()
{
    // The event is static and can outlive this widget, whose pointer the handler captured.
    SDKEvent::GetOnlineDataSuc.Unsubscribe(onlineData);
    languageChanged.Reset();
    BaseComponent::OnDestroy();
}

void AgeWidget::SetData()
{
    KVSDKBase* sdk = KV::SDK();
    const int age = sdk ? sdk->GetAge() : 0;
    if (!_ageImage)
        return;
    // Age 0, which also stands for a missing SDK, hides only the picture's object; the widget
    // still gets its events and can show it again later.
    if (age == 0)
    {
        _ageImage->GetSceneObject().SetActive(false);
        return;
    }
    // The sprite name is "age" plus the number, so age 12 asks for "age12".
    std::shared_ptr<engine::Sprite> sp =
        KorvelFramework::LanguageManager::Instance().GetSprite("age" + std::to_string(age), true);
    // With no sprite for this age, the picture keeps its previous sprite and visibility.
    if (!sp)
    {
        KorvelFramework::Utility::Debug::LogSDK("AgeWidget.SetData.fail: sp == null age = " + std::to_string(age));
        return;
    }
    _ageImage->SetSprite(std::move(sp));
    // Needed after an earlier call with age 0 switched the object off.
    _ageImage->GetSceneObject().SetActive(true);
}

void AgeWidget::OnAgeBtnClick()
{
    KorvelFramework::DialogManager::Instance().Create(KVSDKManager::CompliancePath(SDKConfig::AgePanel, "Age", "Age"),
                                                      {}, KorvelFramework::PanelMaskMode::Block, {});
}

// The payload is ignored: the badge shows the age the SDK reports at this moment, so the SDK must
// hold the new age before the event is raised.
void AgeWidget::OnlineDataSuc(const DataStruct::LoginData&) { SetData(); }

void AgeWidget::ReadFields(AgeWidget&, base::FieldReader&) {}

} // namespace KorvelSDK

/*
 * Connects the settings panel's buttons to persistent flags and shows the flags' values as
 * captions. A click only flips its flag; the change event then passes the value to the framework's
 * managers and rewrites the captions, so a flag changed elsewhere takes the same path. Opening and
 * closing switch the overlay child, not the panel's own object. The saved sound and language
 * choices are handed to the framework once at start.
 */
#include "game/flow/UISettingsPanel.h"

#include "base/FieldReader.h"
#include "engine/core/SceneLookup.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "framework/ui/audio/AudioManager.h"
#include "framework/ui/language/LanguageManager.h"
#include "gamekit/audio/AudioController.h"
#include "gamekit/settings/Settings.h"
#include "game/records/GameTexts.h"

namespace game
{
namespace
{
// Paths are relative to the panel's object. Refresh appends "/Text" to the four switch paths to
// find their captions, so a renamed button loses both its click and its caption.
constexpr const char* OVERLAY = "Overlay";
constexpr const char* SOUND = "Overlay/Panel/Sound/Button";
constexpr const char* VIBRATION = "Overlay/Panel/Vibration/Button";
constexpr const char* LANGUAGE = "Overlay/Panel/Language/Button";
constexpr const char* SHADOWS = "Overlay/Panel/Shadows/Button";
constexpr const char* CLOSE = "Overlay/Panel/CloseButton";
} // namespace

void UISettingsPanel::ReadFields(UISettingsPanel& panel, base::FieldReader& fields)
{
    panel.openButton = fields.String("openButton", panel.openButton);
}

void UISettingsPanel::OnCreate()
{
    // A button missing from the layout is skipped and its subscription stays empty; the other
    // controls still work.
    const auto bind = [this](const char* path, engine::Subscription& subscription, auto action) {
        if (auto* button = engine::SceneLookup::Component<engine::Button>(GetSceneObject(), path))
            subscription = engine::Subscription(button->onClick, action);
    };
    bind(SOUND, soundClick, [] { Toggle(gamekit::SettingKey::Volume); });
    bind(VIBRATION, vibrationClick, [] { Toggle(gamekit::SettingKey::Vibration); });
    bind(LANGUAGE, languageClick, [] { Toggle(gamekit::SettingKey::IsChinese); });
    bind(SHADOWS, shadowsClick, [] { Toggle(gamekit::SettingKey::Shadows); });
    bind(CLOSE, closeClick, [this] { Close(); });
    // Whoever changes a flag, the framework follows it and the panel shows it.
    settingChanged = engine::Subscription(gamekit::Settings::OnSettingChanged(), [this](gamekit::SettingKey key, bool value) {
        KeepFrameworkInStep(key, value);
        Refresh();
    });
    Refresh();
}

// An empty path, or one that finds no button, leaves the panel without an opening button, though
// Open can still be called from code.
void UISettingsPanel::OnStart()
{
    // The opening button belongs to the main menu, made before this panel.
    if (engine::SceneObject* object = openButton.empty() ? nullptr : engine::SceneObject::Find(openButton))
        if (auto* button = object->GetComponent<engine::Button>())
            openClick = engine::Subscription(button->onClick, [this] { Open(); });
    // The framework starts with the saved choices too.
    for (gamekit::SettingKey key : {gamekit::SettingKey::Volume, gamekit::SettingKey::IsChinese})
        KeepFrameworkInStep(key, gamekit::Settings::GetBool(key));
}

void UISettingsPanel::Open()
{
    gamekit::AudioController::PlaySound("button", 1.0f, 1.0f);
    if (engine::SceneObject* overlay = engine::SceneLookup::Child(GetSceneObject(), OVERLAY))
        overlay->SetActive(true);
    Refresh();
}

void UISettingsPanel::Close()
{
    gamekit::AudioController::PlaySound("button", 1.0f, 1.0f);
    if (engine::SceneObject* overlay = engine::SceneLookup::Child(GetSceneObject(), OVERLAY))
        overlay->SetActive(false);
}

// A panel without an overlay counts as closed.
bool UISettingsPanel::IsOpen() const
{
    const engine::SceneObject* overlay = engine::SceneLookup::Child(GetSceneObject(), OVERLAY);
    return overlay != nullptr && overlay->IsActiveSelf();
}

// Needs no panel instance: the flag is the only state, and an existing panel follows through its
// subscription. The click sound comes after the write, so switching Volume on requests it with
// sound already enabled.
void UISettingsPanel::Toggle(gamekit::SettingKey key)
{
    const bool value = !gamekit::Settings::GetBool(key);
    gamekit::Settings::SetBool(key, value);
    gamekit::AudioController::PlaySound("button", 1.0f, 1.0f);
}

// Volume drives music and effects together, and IsChinese chooses between exactly two languages. A
// manager that is not there is skipped, and other keys fall through without effect.
void UISettingsPanel::KeepFrameworkInStep(gamekit::SettingKey key, bool value)
{
    if (key == gamekit::SettingKey::Volume)
    {
        if (KorvelFramework::AudioManager* audio = KorvelFramework::AudioManager::Instance())
        {
            audio->SetSwitchBGMAudio(value);
            audio->SetSwitchEffectAudio(value);
        }
    }
    else if (key == gamekit::SettingKey::IsChinese)
    {
        if (KorvelFramework::LanguageManager* language = KorvelFramework::LanguageManager::Existing())
            language->SetLanguage(value ? KorvelFramework::SystemLanguage::ChineseSimplified
                                        : KorvelFramework::SystemLanguage::English);
    }
}

void UISettingsPanel::Refresh()
{
    const auto write = [this](const char* button, const std::string& text) {
        if (auto* label = engine::SceneLookup::Component<engine::Label>(GetSceneObject(), std::string(button) + "/Text"))
            label->SetText(text);
    };
    const auto onOff = [](gamekit::SettingKey key) {
        return GameTexts::Get(gamekit::Settings::GetBool(key) ? "settings_on" : "settings_off");
    };
    write(SOUND, onOff(gamekit::SettingKey::Volume));
    write(VIBRATION, onOff(gamekit::SettingKey::Vibration));
    // The language row shows a text of its own instead of on or off, so each language's table
    // supplies the caption.
    write(LANGUAGE, GameTexts::Get("settings_language_name"));
    write(SHADOWS, onOff(gamekit::SettingKey::Shadows));
}

} // namespace game

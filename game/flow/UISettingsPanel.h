#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "gamekit/settings/SettingKey.h"

namespace base
{
class FieldReader;
} // namespace base

namespace game
{

/// The main menu's settings panel: sound and vibration switches, the language (English or Chinese) and
/// the sun's shadows (off for low-end devices: blob shadows instead). The choices are the persistent
/// setting flags Volume, Vibration, IsChinese and Shadows, which the game reads (sounds, vibration, its
/// texts, ShadowSetting), so they last across runs; every open screen follows a change of
/// language at once through its LocalizedText captions. The framework's audio and language manager are
/// kept in step when they run.
///
/// Parts below it: "Overlay" (shown while open) with "Overlay/Panel/Sound/Button",
/// "Overlay/Panel/Vibration/Button", "Overlay/Panel/Language/Button", "Overlay/Panel/Shadows/Button"
/// (each with a "Text" label) and
/// "Overlay/Panel/CloseButton". Template field "openButton": the path of the button that opens it.
class UISettingsPanel : public engine::Component
{
public:
    /// Path below the canvas, for scripted input.
    static constexpr const char* PATH = "Canvas/Settings";

    /// Path of the button that opens the panel.
    std::string openButton;

    void Open();
    void Close();
    bool IsOpen() const;
    /// Flips a setting flag (the panel keeps the framework in step with every change of a flag).
    static void Toggle(gamekit::SettingKey key);

    /// Reads "openButton".
    static void ReadFields(UISettingsPanel& panel, base::FieldReader& fields);

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    // Writes the switches' current values into their captions.
    void Refresh();
    // Gives the framework's audio and language manager the flag's new value.
    static void KeepFrameworkInStep(gamekit::SettingKey key, bool value);

    engine::Subscription openClick;
    engine::Subscription soundClick;
    engine::Subscription vibrationClick;
    engine::Subscription languageClick;
    engine::Subscription shadowsClick;
    engine::Subscription closeClick;
    engine::Subscription settingChanged;
};

} // namespace game

/*
 * Applies either a fixed shadow mode or the one matching the player's setting to the engine's
 * render settings. Start stores the choice, subscribes to setting changes and applies the mode at
 * once.
 */
#include "game/flow/ShadowSetting.h"

#include "gamekit/settings/Settings.h"

namespace game
{

engine::ShadowMode ShadowSetting::ModeFor(bool shadowsOn)
{
    return shadowsOn ? engine::ShadowMode::Map : engine::ShadowMode::Blob;
}

void ShadowSetting::Start(std::optional<engine::ShadowMode> fixedMode)
{
    forced = fixedMode;
    settingChanged = engine::Subscription(gamekit::Settings::OnSettingChanged(), [this](gamekit::SettingKey key, bool) {
        if (key == gamekit::SettingKey::Shadows)
            Apply();
    });
    Apply();
}

void ShadowSetting::Stop() { settingChanged = {}; }

void ShadowSetting::Apply() const
{
    // A fixed mode wins here, so a setting change merely applies it again.
    engine::RenderSettings::shadowMode = forced ? *forced : ModeFor(gamekit::Settings::GetBool(gamekit::SettingKey::Shadows));
}

} // namespace game

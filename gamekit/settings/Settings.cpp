/*
 * Maps each setting flag to a preference key and a default, and stores it as an integer in the
 * engine's preferences. No value is cached here, so reads go to the preferences; only the change
 * event is held in a slot.
 */
#include "gamekit/settings/Settings.h"

#include "engine/core/Preferences.h"
#include "engine/core/ServiceSlot.h"

namespace gamekit
{
namespace
{
const char* NameOf(SettingKey key)
{
    switch (key)
    {
    case SettingKey::Vibration:
        return "Vibration";
    case SettingKey::Volume:
        return "Volume";
    case SettingKey::IsChinese:
        return "IsChinese";
    case SettingKey::Shadows:
        return "Shadows";
    }
    return "Unknown";
}

bool DefaultOf(SettingKey key)
{
    // Shadows, like Vibration and Volume, starts on.
    return key != SettingKey::IsChinese;
}
} // namespace

std::string Settings::PreferenceKey(SettingKey key)
{
    return std::string("setting_") + NameOf(key);
}

bool Settings::GetBool(SettingKey key)
{
    return engine::Preferences::GetInt(PreferenceKey(key), DefaultOf(key) ? 1 : 0) != 0;
}

void Settings::SetBool(SettingKey key, bool value)
{
    // Read before the write, for comparison. An unset flag counts as its default: turning Volume
    // on for the first time stores 1 but raises no event.
    const bool old = GetBool(key);
    engine::Preferences::SetInt(PreferenceKey(key), value ? 1 : 0);
    if (old != value)
        OnSettingChanged().Invoke(key, value);
}

namespace
{
engine::ServiceSlot<engine::Event<SettingKey, bool>> onSettingChangedSlot;
} // namespace

engine::Event<SettingKey, bool>& Settings::OnSettingChanged() { return onSettingChangedSlot.Get(); }

void Settings::Shutdown()
{
    onSettingChangedSlot.Shutdown();
}

} // namespace gamekit

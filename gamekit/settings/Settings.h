#pragma once

#include <string>

#include "engine/core/Event.h"
#include "gamekit/settings/SettingKey.h"

namespace gamekit
{

/// The persistent setting flags, kept in the engine's preferences as "setting_<Name>" (1 on, 0 off).
/// Vibration and Volume are on, IsChinese off, until set. Readable at any time, before any start-up.
class Settings
{
public:
    /// Back to the first-use state: the session's state is destroyed and made afresh on next use
    /// (GamekitServices::Shutdown calls this).
    static void Shutdown();
    /// The flag's value (its default when never set).
    static bool GetBool(SettingKey key);
    /// Stores the flag (written with the preferences at the end of the frame) and announces a change.
    static void SetBool(SettingKey key, bool value);
    /// Shorthand for GetBool(SettingKey::IsChinese).
    static bool IsChinese() { return GetBool(SettingKey::IsChinese); }
    /// The preference key of a flag ("setting_Vibration").
    static std::string PreferenceKey(SettingKey key);
    /// Raised with the flag and its new value whenever a flag changes.
    static engine::Event<SettingKey, bool>& OnSettingChanged();
};

} // namespace gamekit

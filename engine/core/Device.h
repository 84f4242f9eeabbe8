#pragma once

#include <string>

namespace engine
{

/// Facts about the device the game runs on. The window (or the headless runner) sets the screen size.
class Device
{
public:
    static int ScreenWidth();
    static int ScreenHeight();
    static void SetScreenSize(int width, int height);
    /// Two-letter language of the system ("en", "zh", …) from the locale; "en" when unknown.
    static std::string SystemLanguage();
    static void SetSystemLanguage(const std::string& language);
    static std::string DeviceModel();
    /// A random identifier made on first use and kept in the persistent folder ("device_id").
    static std::string UniqueIdentifier();
    /// Vibrates for some milliseconds; desktops only log it.
    static void Vibrate(int milliseconds);
};

} // namespace engine

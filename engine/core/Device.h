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
    /// The graphics renderer and its API version as the drawing context reports them (GL_RENDERER,
    /// GL_VERSION); empty until a context exists. The render layer sets them when it makes one.
    static std::string GpuName();
    static std::string GpuVersion();
    static void SetGpu(const std::string& name, const std::string& version);
    /// A random identifier made on first use and kept in the persistent folder ("device_id").
    static std::string UniqueIdentifier();
    /// Vibrates for some milliseconds; desktops only log it.
    static void Vibrate(int milliseconds);
};

} // namespace engine

#pragma once

#include <string>
#include <string_view>

namespace KorvelFramework::Utility
{

/// Tagged logging with one switch per layer: "KVFM." for the framework, "KVSDK." for the SDK and
/// online services, "KV." for game code and utilities. Lines go to the host's log, so its global
/// switch silences all three; secret header values and signatures are masked before writing.
class Debug
{
public:
    /// Framework layer switch.
    static inline bool IsLogFM = true;
    /// SDK layer switch.
    static inline bool IsLogSDK = true;
    /// Game layer switch.
    static inline bool IsLogGame = true;

    /// Writes "KVFM." + text (info).
    static void LogFM(std::string_view log);
    /// Writes "KVSDK." + text (info).
    static void LogSDK(std::string_view log);
    /// Writes "KV." + text (info).
    static void Log(std::string_view log);
    /// Writes "KV." + text (warning).
    static void LogWarning(std::string_view log);
    /// Writes "KV." + text (error).
    static void LogError(std::string_view log);
    /// Switches all three layers off for the rest of the process (release builds).
    static void Release();
};

} // namespace KorvelFramework::Utility

#pragma once

#include <string>

namespace engine
{

/// Persistent key-value preferences (integers, floats, strings), kept in one file,
/// "preferences.json" in the persistent folder. Changes are written atomically at the end of the
/// frame in which they happened (and on Save or quit). A damaged file is logged, kept aside as
/// "preferences.json.corrupt-<n>", and the game goes on with defaults.
class Preferences
{
public:
    static int GetInt(const std::string& key, int fallback = 0);
    static float GetFloat(const std::string& key, float fallback = 0.0f);
    static std::string GetString(const std::string& key, const std::string& fallback = {});
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    /// Writes the file now if anything changed.
    static void Save();
    /// Writes only if something changed since the last write (the world calls this each frame).
    static void FlushIfChanged();
    /// Forgets what is in memory; the next access reads the file again (after a save-dir change).
    static void Reload();
};

} // namespace engine

#pragma once

#include <cstdint>
#include <string>

namespace engine
{

/// Persistent key-value preferences (integers, floats, strings), kept in one file,
/// "preferences.json" in the persistent folder. Changes are written atomically soon after they
/// happen: at the end of the frame (and while a headless frame waits for a request), coalesced to at
/// most one write per MIN_WRITE_INTERVAL of wall time, and at once when the application pauses or
/// quits, so a killed process loses at most the last fraction of a second. The frame only serialises;
/// the file writer's thread writes. A write that fails is logged once (then once a minute) and retried.
/// A damaged file (bad JSON, an entry of another shape, an integer beyond int, more than
/// MAX_FILE_BYTES, not a regular file in the save folder) is logged, kept aside as
/// "preferences.json.corrupt-<n>", and the game goes on with defaults. A change that would take the
/// file past MAX_FILE_BYTES is refused (logged), so the file written is always one the next run reads.
class Preferences
{
public:
    /// Largest preferences file: they hold the save's records and the archive's copy of them, so four
    /// times the largest save (1 MiB).
    static constexpr std::uintmax_t MAX_FILE_BYTES = 4u << 20;

    static int GetInt(const std::string& key, int fallback = 0);
    static float GetFloat(const std::string& key, float fallback = 0.0f);
    static std::string GetString(const std::string& key, const std::string& fallback = {});
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    /// Shortest wall time between two writes of a run of changes, in seconds.
    static constexpr double MIN_WRITE_INTERVAL = 0.25;

    /// Hands the file to the file writer now (written off the frame thread; see FileWriter).
    static void Save();
    /// Saves and waits (at most `limitSeconds`) until the file is on disk; false when it is not. For
    /// the rare write that must be durable before the program goes on (the cloud archive's pending
    /// writes, before their upload leaves).
    static bool SaveAndWait(double limitSeconds = 2.0);
    /// Writes now if anything changed since the last write (pause and quit).
    static void SaveIfChanged();
    /// Writes if something changed and the last write is MIN_WRITE_INTERVAL old (the world calls
    /// this at the end of each frame).
    static void FlushIfChanged();
    /// True while the last write failed, or when a write handed over is still not done after
    /// FileWriter::FLUSH_LIMIT_SECONDS (it waits for it); the run then ends saying progress could not
    /// be kept.
    static bool WriteFailing();
    /// Forgets what is in memory; the next access reads the file again (after a save-dir change).
    static void Reload();
    /// Hands over what changed and forgets the store (EngineServices::Shutdown, before the file
    /// writer's): the next session reads the file, as a new process would.
    static void Shutdown();
};

} // namespace engine

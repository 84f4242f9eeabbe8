#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "game/records/GameEvents.h"

namespace game
{

/// Writes every game event as one line of JSON: {"t": game seconds, "frame": n, "type": ..., fields...}.
/// This is the headless run's --events output, a format that tools read, so the keys and their order
/// do not change. Lines are written as the events happen and flushed when the log closes.
///
/// A log may also keep the entries in memory (tests read them back without a file).
class GameEventLog
{
public:
    /// A log that writes to `out` (not owned; null writes nowhere) and optionally keeps the entries.
    explicit GameEventLog(std::FILE* out, bool keepEntries = false);
    /// Opens a log on a file path, or on the standard output for "-"; null (and one log line) when the
    /// file cannot be opened.
    static std::unique_ptr<GameEventLog> Open(const std::string& path, bool keepEntries = false);
    ~GameEventLog();
    GameEventLog(const GameEventLog&) = delete;
    GameEventLog& operator=(const GameEventLog&) = delete;

    /// Writes one entry now (the log listens to GameEvents on its own; this is for the log's users
    /// that want to add a line of their own).
    void Record(const std::string& type, const GameEvents::Fields& fields);

    /// The entries kept so far (only with keepEntries).
    const std::vector<GameEvents::Fields>& Entries() const { return entries; }
    /// The kept entries of one type, in order.
    std::vector<GameEvents::Fields> EntriesOf(const std::string& type) const;
    /// How many entries of one type were recorded (counted whether kept or not).
    std::size_t Count(const std::string& type) const;
    /// Forgets the kept entries and counts.
    void Clear();

    /// Writes buffered lines out.
    void Flush();
    /// True once a line could not be written (a full disk, a closed output): nothing more is written,
    /// and the run should stop rather than leave a log that tells less than happened.
    bool Failed() const { return !failure.empty(); }
    /// What went wrong, with the path ("events.jsonl: No space left on device").
    const std::string& Failure() const { return failure; }

private:
    void CheckWritten(bool written);

    std::FILE* out = nullptr;
    bool ownsFile = false;
    std::string name;
    std::string failure;
    bool keepEntries = false;
    std::vector<GameEvents::Fields> entries;
    std::vector<std::pair<std::string, std::size_t>> counts;
    engine::Subscription subscription;
    engine::Subscription frameworkSubscription;
    engine::Subscription sounds;
    engine::Subscription sdkRequests;
    engine::Subscription sdkSteps;
    engine::Subscription uploadsRejected;
    engine::Subscription httpRequests;
};

} // namespace game

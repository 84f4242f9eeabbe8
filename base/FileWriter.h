#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace base
{

/// Writes the save and the preferences off the frame thread. The frame serialises a file (cheap, in
/// memory) and hands the whole contents over; one background thread writes, syncs and renames each
/// file (Files::WriteAtomicNow), so a frame never waits for the disk.
///
/// - Order: files are written in the order their contents were handed over; contents handed over again
///   before they were written replace the older ones (the newest snapshot wins) and take their turn
///   after everything handed over before them.
/// - At most one write of a file is in flight; a kill at any moment leaves the whole older or the whole
///   newer file on disk.
/// - What became of a write (written, or the problem) is collected by its owner on the frame thread
///   with TakeOutcome, so a failure is reported where it was before, one frame or a few later.
/// - Pause, focus loss, quit and a stop signal call Flush, which waits (at most FLUSH_LIMIT_SECONDS)
///   until everything handed over is on disk.
/// - A build without threads (base/Threads.h) writes each file when it is handed over, in the
///   same order; its outcome waits for TakeOutcome as a background write's does, and a flush finds
///   nothing left to wait for.
class FileWriter
{
public:
    static FileWriter& Instance();
    /// Writes what is still waiting (at most FLUSH_LIMIT_SECONDS), stops the thread and returns the
    /// writer to its first-use state.
    static void Shutdown();

    /// Longest wait of a flush: a disk that takes longer is not waited for.
    static constexpr double FLUSH_LIMIT_SECONDS = 2.0;

    /// What became of the newest finished write of one file.
    struct Outcome
    {
        std::uint64_t version = 0;
        /// Empty when the file was written; what went wrong otherwise.
        std::string problem;
    };

    /// Hands over the new contents of `path`; returns the version number given to them.
    std::uint64_t Submit(const std::string& path, std::string contents);
    /// Waits until everything handed over so far is written or failed, at most `limitSeconds`; false
    /// when time ran out with writes still waiting.
    bool Flush(double limitSeconds = FLUSH_LIMIT_SECONDS);
    /// The same wait for one file only.
    bool Settle(const std::string& path, double limitSeconds = FLUSH_LIMIT_SECONDS);
    /// The outcome of the newest write of `path` that finished since the last call, once.
    std::optional<Outcome> TakeOutcome(const std::string& path);
    /// True while something handed over is not yet written.
    bool Busy();

    /// A test hook for benchmarks and tests: every write of a file takes at least this much longer,
    /// as a slow `fsync` of a busy disk or a phone's flash does.
    void SetSyncDelay(std::chrono::microseconds delay);

    FileWriter();
    ~FileWriter();
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

private:
    struct Job
    {
        std::uint64_t version = 0;
        std::string contents;
    };

    // Without threads (the browser build) each file is written, synced and renamed when handed over.
    std::uint64_t WriteNow(const std::string& path, const std::string& contents);
    void Run();
    bool WaitIdle(std::unique_lock<std::mutex>& lock, double limitSeconds, const std::string* path);
    bool Waiting(const std::string* path) const;

    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable done;
    // Files with contents to write, in their turn; each file is listed once.
    std::deque<std::string> turns;
    std::map<std::string, Job> waiting;
    // The file being written now (empty when none).
    std::string writing;
    std::map<std::string, Outcome> outcomes;
    std::uint64_t lastVersion = 0;
    std::chrono::microseconds syncDelay{0};
    bool stopping = false;
    std::thread thread;
};

} // namespace base

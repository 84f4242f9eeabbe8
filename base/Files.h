#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Result.h"

namespace base
{

/// File access for everything the game reads and writes. Writes are atomic: a temporary file in the
/// same folder is written, flushed and renamed over the target, so a crash never leaves half a file.
/// Reads and writes of a file that the FileWriter was handed wait for it first, so within the process
/// a file always reads as the last contents handed over.
class Files
{
public:
    /// Largest file ReadText and ReadBytes take (authored data, a script, the deployment settings): far
    /// beyond any of ours, so only something that is not one of them (a device, a runaway file) is cut.
    static constexpr std::uintmax_t MAX_READ_BYTES = 256u << 20;

    /// The whole file; nothing (and a logged error when it is too long) when it cannot be read whole.
    /// The game's own files in the save folder go through StoredFile instead.
    static std::optional<std::string> ReadText(const std::string& path);
    static std::optional<std::vector<std::uint8_t>> ReadBytes(const std::string& path);
    /// Writes the whole file atomically, creating its folder; false (and a logged error) on failure.
    static bool WriteAtomic(const std::string& path, std::string_view contents);
    /// The same write, silent: on failure the refusal says what went wrong and nothing is logged, so a
    /// caller that retries (the save, the preferences) can say it once instead of at every try.
    static Result<> TryWriteAtomic(const std::string& path, std::string_view contents);
    /// The write itself, on the calling thread: the two above first wait for the file writer to finish
    /// what it was handed for `path` (so an older snapshot never lands over this one); the writer's own
    /// thread calls this. `syncDelay` is a test hook that makes the sync that much slower.
    static Result<> WriteAtomicNow(const std::string& path, std::string_view contents,
                                   std::chrono::microseconds syncDelay = {});
    /// Removes the temporaries ("<name>.tmp-<pid>") that a process killed in the middle of a write
    /// left below `folder`; those of a process still running are left alone. Returns how many went.
    static int RemoveStaleTemporaries(const std::string& folder);
    static bool Exists(const std::string& path);
    static bool CreateDirectories(const std::string& path);
    static bool Remove(const std::string& path);
    /// Renames a file out of the way (a damaged save) to "<path>.corrupt-<n>"; returns the new path.
    static std::string KeepAside(const std::string& path);
    /// Joins two path pieces with exactly one '/'.
    static std::string Join(std::string_view base, std::string_view leaf);
};

} // namespace base

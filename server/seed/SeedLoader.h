#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

#include "base/Result.h"
#include "server/seed/Seed.h"

namespace korvel::server
{

/// Reads the seed file and keeps it current: a developer's edit is picked up by the next request
/// (checked at most once a second by the file's modification time); an edit that does not load is
/// logged once and the last good seed stays in use.
class SeedLoader
{
public:
    /// `checkIntervalMs`: how often the file's time is looked at.
    explicit SeedLoader(std::int64_t checkIntervalMs = 1000) : checkIntervalMs(checkIntervalMs) {}

    /// Parses seed text; `where` names it in errors, which name the file and field.
    static base::Result<Seed> Parse(const std::string& text, const std::string& where);
    /// Reads and parses a file.
    static base::Result<Seed> Read(const std::string& path);

    /// Loads `path` now; the refusal names the file and field when it does not load.
    base::Result<> Open(const std::string& path);
    /// The seed in use, reloaded first when the file changed.
    std::shared_ptr<const Seed> Current();

private:
    std::int64_t checkIntervalMs;
    std::string path;
    std::mutex mutex;
    std::shared_ptr<const Seed> seed;
    std::filesystem::file_time_type stamp;
    std::int64_t lastCheckMs = 0;
};

} // namespace korvel::server

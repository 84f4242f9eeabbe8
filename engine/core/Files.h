#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

/// File access for everything the game reads and writes. Writes are atomic: a temporary file in the
/// same folder is written, flushed and renamed over the target, so a crash never leaves half a file.
class Files
{
public:
    static std::optional<std::string> ReadText(const std::string& path);
    static std::optional<std::vector<std::uint8_t>> ReadBytes(const std::string& path);
    /// Writes the whole file atomically, creating its folder; false (and a logged error) on failure.
    static bool WriteAtomic(const std::string& path, std::string_view contents);
    static bool Exists(const std::string& path);
    static bool CreateDirectories(const std::string& path);
    static bool Remove(const std::string& path);
    /// Renames a file out of the way (a damaged save) to "<path>.corrupt-<n>"; returns the new path.
    static std::string KeepAside(const std::string& path);
    /// Joins two path pieces with exactly one '/'.
    static std::string Join(std::string_view base, std::string_view leaf);
};

} // namespace engine

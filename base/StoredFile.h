#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace base
{

/// Reads a file the game keeps for itself in its save folder (the save, the preferences, a cached
/// picture) and puts one that cannot be used out of the way. Such a file is only read when it is a
/// regular file within its own folder, up to the limit its owner gives: a link that leads out of the
/// folder is not followed, and a FIFO or a device is refused without waiting on it, so a hostile
/// folder can neither stall start-up nor fill the memory.
class StoredFile
{
public:
    enum class Outcome
    {
        Read,
        Missing,
        Refused,
    };

    Outcome outcome = Outcome::Missing;
    /// The whole file, when read.
    std::string contents;
    /// Why it was refused, as a clause ("it is not a regular file but a FIFO").
    std::string problem;

    bool Read() const { return outcome == Outcome::Read; }
    bool Refused() const { return outcome == Outcome::Refused; }

    /// Reads `path` whole if it is a regular file of at most `maxBytes` within its own folder.
    static StoredFile Load(const std::string& path, std::uintmax_t maxBytes);
    /// Renames a file out of the way (a damaged or a newer save) to "<path>.<mark>-<n>", the first n
    /// free; returns the new path, or "" (logged) when it cannot be moved. A link is moved, not its target.
    static std::string KeepAside(const std::string& path, std::string_view mark = "corrupt");
    /// Writes `contents` (the file as it was read) to "<path>.<mark>-<n>", the first n free, leaving the
    /// file itself where it is; returns the new path, or "" (logged).
    static std::string CopyAside(const std::string& path, std::string_view contents, std::string_view mark);
};

} // namespace base

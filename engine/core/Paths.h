#pragma once

#include <string>

namespace engine
{

/// Where the game reads its authored data and where it keeps what it persists.
class Paths
{
public:
    /// The writable folder of everything the game saves (preferences, saves, caches). Set once at start
    /// (--save-dir); a fresh folder is a fresh install. Defaults to $XDG_DATA_HOME/sinkhaven.
    static const std::string& PersistentDataPath();
    static void SetPersistentDataPath(const std::string& path);
    /// The read-only folder of authored data ("data/"): $SINKHAVEN_DATA when set, else a data/ folder
    /// beside the executable or above it, else the source tree's data/ the build was made from.
    static const std::string& DataPath();
    static void SetDataPath(const std::string& path);
};

} // namespace engine

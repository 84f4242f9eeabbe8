/*
 * Settles the save folder and the data folder on first request and keeps each in a global string.
 * An empty string means not settled yet, so a setter called beforehand bypasses the search, and
 * setting an empty path makes the next getter search again. The getters return references to these
 * globals, so a later setter call shows through them.
 */
#include "engine/core/Paths.h"

#include <cstdlib>
#include <filesystem>

#include "base/Files.h"

namespace engine
{
namespace
{
std::string gPersistent;
std::string gData;

std::string DefaultPersistent()
{
    // A variable that is set but empty counts as unset.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return base::Files::Join(xdg, "sinkhaven");
    if (const char* home = std::getenv("HOME"); home && *home)
        return base::Files::Join(home, ".local/share/sinkhaven");
    return "saves";
}

std::string DefaultData()
{
    if (const char* env = std::getenv("SINKHAVEN_DATA"); env && *env)
        return env;
    // Installed next to the executable, or run from the repository root.
    std::error_code error;
    // With the error code, an unreadable link skips the walk instead of throwing.
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error)
    {
        // For /opt/game/bin/app this tries /opt/game/bin, /opt/game and /opt, stopping before the
        // root. Asking for data/Levels passes over unrelated data folders.
        for (std::filesystem::path dir = exe.parent_path(); !dir.empty() && dir != dir.root_path(); dir = dir.parent_path())
            if (std::filesystem::exists(dir / "data" / "Levels", error))
                return (dir / "data").string();
    }
    // Built elsewhere: the data the build was made from.
    if (std::filesystem::exists(std::filesystem::path(SINKHAVEN_BUILT_DATA) / "Levels", error))
        return SINKHAVEN_BUILT_DATA;
    // Relative to the working directory, and returned without a check that it exists.
    return "data";
}
} // namespace

const std::string& Paths::PersistentDataPath()
{
    if (gPersistent.empty())
        gPersistent = DefaultPersistent();
    return gPersistent;
}

void Paths::SetPersistentDataPath(const std::string& path) { gPersistent = path; }

const std::string& Paths::DataPath()
{
    if (gData.empty())
        gData = DefaultData();
    return gData;
}

void Paths::SetDataPath(const std::string& path) { gData = path; }

} // namespace engine

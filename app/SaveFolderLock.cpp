/*
 * Takes an exclusive flock on a file in the save folder and keeps its descriptor open until the
 * object is destroyed, so the object must outlive all use of the folder.
 */
#include "app/SaveFolderLock.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "base/Log.h"

SaveFolderLock::~SaveFolderLock()
{
    if (descriptor >= 0)
        ::close(descriptor);
}

bool SaveFolderLock::Acquire(const std::string& folder)
{
    std::error_code made;
    std::filesystem::create_directories(folder, made);
    const std::string path = (std::filesystem::path(folder) / FILE_NAME).string();
    // O_CLOEXEC keeps a program started by the game from inheriting the descriptor, and the lock
    // with it.
    const int opened = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (opened < 0)
    {
        base::Log::Warning("Sinkhaven: the save folder " + folder + " cannot be locked (" + std::strerror(errno) +
                             "); another game on it would not be noticed");
        return true;
    }
    if (::flock(opened, LOCK_EX | LOCK_NB) != 0)
    {
        // Copied first, as close may change errno.
        const int reason = errno;
        ::close(opened);
        // Only EWOULDBLOCK means that the lock is held elsewhere; after other errors the run goes
        // on without one.
        if (reason != EWOULDBLOCK)
        {
            base::Log::Warning("Sinkhaven: the save folder " + folder + " cannot be locked (" +
                                 std::strerror(reason) + "); another game on it would not be noticed");
            return true;
        }
        base::Log::Error("Sinkhaven: the save folder " + folder +
                           " is in use by another game; close it or give this one another --save-dir");
        return false;
    }
    descriptor = opened;
    return true;
}

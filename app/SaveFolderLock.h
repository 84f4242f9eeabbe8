#pragma once

#include <string>

/// One game per save folder: an advisory lock on "sinkhaven.lock" in the folder, held for the whole
/// run, so a second game started on the same folder refuses before it reads or writes anything there
/// (two games would each overwrite the other's save, the last writer winning). The lock goes with the
/// process, also when it is killed.
class SaveFolderLock
{
public:
    /// Exit code of a run refused because another game holds the folder (docs/headless.md).
    static constexpr int EXIT_FOLDER_IN_USE = 6;
    static constexpr const char* FILE_NAME = "sinkhaven.lock";

    SaveFolderLock() = default;
    ~SaveFolderLock();
    SaveFolderLock(const SaveFolderLock&) = delete;
    SaveFolderLock& operator=(const SaveFolderLock&) = delete;

    /// Takes the lock of `folder` (made when missing). False, with the reason logged naming the
    /// folder, only when another process holds it; a folder where no lock file can be made is left to
    /// the game's own save errors.
    bool Acquire(const std::string& folder);

private:
    int descriptor = -1;
};

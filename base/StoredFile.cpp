#include "base/StoredFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "base/Files.h"
#include "base/FileWriter.h"
#include "base/Log.h"

namespace base
{
namespace fs = std::filesystem;
namespace
{
// The kept-aside names tried before giving up.
constexpr int MAX_ASIDE = 1000;

StoredFile Refuse(std::string problem)
{
    StoredFile file;
    file.outcome = StoredFile::Outcome::Refused;
    file.problem = std::move(problem);
    return file;
}

const char* KindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    if (S_ISSOCK(mode))
        return "a socket";
    return "not a file";
}

// True when `inner` (canonical) lies below `folder` (canonical).
bool Below(const fs::path& inner, const fs::path& folder)
{
    const fs::path parent = inner.parent_path();
    auto mismatch = std::mismatch(folder.begin(), folder.end(), parent.begin(), parent.end());
    return mismatch.first == folder.end();
}

// The file to open for `path`: itself, or the target of a link that stays within the folder; "" and
// `problem` set when the link leads elsewhere.
std::string Target(const std::string& path, std::string& problem)
{
    std::error_code error;
    const fs::path resolved = fs::canonical(path, error);
    std::error_code folderError;
    const fs::path folder = fs::canonical(fs::absolute(path, folderError).parent_path(), folderError);
    if (error || folderError)
    {
        problem = "it is a link that leads nowhere";
        return {};
    }
    if (!Below(resolved, folder))
    {
        problem = "it is a link that leads out of its folder (to " + resolved.string() + ")";
        return {};
    }
    return resolved.string();
}

// Reads an open regular file of `size` bytes, refusing it when more than `maxBytes` come (it grew).
StoredFile ReadOpen(int fd, std::uintmax_t maxBytes)
{
    StoredFile file;
    char buffer[65536];
    for (;;)
    {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return Refuse(std::string("it cannot be read: ") + std::strerror(errno));
        if (got == 0)
            break;
        if (file.contents.size() + static_cast<std::size_t>(got) > maxBytes)
            return Refuse("it is more than " + std::to_string(maxBytes) + " bytes, the limit of this file");
        file.contents.append(buffer, static_cast<std::size_t>(got));
    }
    file.outcome = StoredFile::Outcome::Read;
    return file;
}

// The first "<path>.<mark>-<n>" that names nothing, not even a dangling link; "" when all are taken.
std::string FreeAsideName(const std::string& path, std::string_view mark)
{
    for (int n = 1; n < MAX_ASIDE; ++n)
    {
        const std::string aside = path + "." + std::string(mark) + "-" + std::to_string(n);
        std::error_code error;
        if (!fs::exists(fs::symlink_status(aside, error)))
            return aside;
    }
    return {};
}
} // namespace

StoredFile StoredFile::Load(const std::string& path, std::uintmax_t maxBytes)
{
    FileWriter::Instance().Settle(path); // a reader in this process sees what it handed over
    struct stat entry
    {
    };
    if (::lstat(path.c_str(), &entry) != 0)
    {
        if (errno == ENOENT || errno == ENOTDIR)
            return StoredFile{};
        return Refuse(std::string("it cannot be examined: ") + std::strerror(errno));
    }
    std::string target = path;
    if (S_ISLNK(entry.st_mode))
    {
        std::string problem;
        target = Target(path, problem);
        if (target.empty())
            return Refuse(problem);
    }
    // Without blocking: a FIFO opens at once and is refused below instead of waiting for a writer.
    const int fd = ::open(target.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return Refuse(std::string("it cannot be opened: ") + std::strerror(errno));
    struct stat opened
    {
    };
    StoredFile file;
    if (::fstat(fd, &opened) != 0)
        file = Refuse(std::string("it cannot be examined: ") + std::strerror(errno));
    else if (!S_ISREG(opened.st_mode))
        file = Refuse(std::string("it is not a regular file but ") + KindOf(opened.st_mode));
    else if (static_cast<std::uintmax_t>(opened.st_size) > maxBytes)
        file = Refuse("it is " + std::to_string(opened.st_size) + " bytes, more than the " +
                      std::to_string(maxBytes) + " bytes this file may be");
    else
        file = ReadOpen(fd, maxBytes);
    ::close(fd);
    return file;
}

std::string StoredFile::KeepAside(const std::string& path, std::string_view mark)
{
    const std::string aside = FreeAsideName(path, mark);
    if (aside.empty())
    {
        Log::Error("StoredFile.KeepAside: no free name to keep " + path + " aside");
        return {};
    }
    std::error_code error;
    fs::rename(path, aside, error);
    if (error)
    {
        Log::Error("StoredFile.KeepAside: cannot move " + path + ": " + error.message());
        return {};
    }
    return aside;
}

std::string StoredFile::CopyAside(const std::string& path, std::string_view contents, std::string_view mark)
{
    const std::string aside = FreeAsideName(path, mark);
    if (aside.empty())
    {
        Log::Error("StoredFile.CopyAside: cannot keep a copy of " + path);
        return {};
    }
    if (const Result<> written = Files::TryWriteAtomic(aside, contents); !written)
    {
        Log::Error("StoredFile.CopyAside: cannot keep a copy of " + path + ": " + written.error);
        return {};
    }
    return aside;
}

} // namespace base

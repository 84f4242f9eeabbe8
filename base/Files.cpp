/*
 * Reads and writes whole files, and tidies up after interrupted writes. ReadText, Exists and
 * TryWriteAtomic first settle the path with the FileWriter, so they meet the file after a pending
 * background write. Both write entry points end in WriteAtomicNow, which the writer's own thread
 * also calls: it fills a temporary beside the target, syncs it, then renames it. The process id in
 * the temporary's name is what RemoveStaleTemporaries later uses to tell a dead writer's file from
 * a live one's.
 */
#include "base/Files.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <unistd.h>

#include "base/FileWriter.h"
#include "base/Log.h"
#include "base/StoredFile.h"

namespace base
{
namespace fs = std::filesystem;
namespace
{
// What marks a temporary: "<target>.tmp-<pid of the writer>".
constexpr const char* TEMPORARY_MARK = ".tmp-";
} // namespace

std::optional<std::string> Files::ReadText(const std::string& path)
{
    FileWriter::Instance().Settle(path); // a reader in this process sees what it handed over
    // A folder opens as a stream that reads as empty: it is not a file to read.
    std::error_code error;
    if (fs::is_directory(path, error))
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    // Read in pieces up to the limit, so an endless source (a link to a device) ends in a refusal.
    std::string text;
    char piece[65536];
    // The last piece is usually short: read then fails but gcount is above zero. A file of 70000
    // bytes gives 65536, then 4464 with the stream failed, then 0, which ends the loop.
    while (in.read(piece, sizeof piece) || in.gcount() > 0)
    {
        // Checked before appending, so the text never grows past the limit; a file of exactly
        // MAX_READ_BYTES still passes.
        if (text.size() + static_cast<std::size_t>(in.gcount()) > MAX_READ_BYTES)
        {
            Log::Error("Files.ReadText: " + path + " is more than " + std::to_string(MAX_READ_BYTES) +
                       " bytes, the most a file is read");
            return std::nullopt;
        }
        text.append(piece, static_cast<std::size_t>(in.gcount()));
    }
    // Reaching the end sets only the eof and fail bits; bad means a real read error, and a partial
    // text must not pass for the whole file.
    if (in.bad())
        return std::nullopt;
    return text;
}

std::optional<std::vector<std::uint8_t>> Files::ReadBytes(const std::string& path)
{
    std::optional<std::string> text = ReadText(path);
    if (!text)
        return std::nullopt;
    return std::vector<std::uint8_t>(text->begin(), text->end());
}

bool Files::WriteAtomic(const std::string& path, std::string_view contents)
{
    const Result<> written = TryWriteAtomic(path, contents);
    if (written.Ok())
        return true;
    Log::Error("Files.WriteAtomic: " + written.error);
    return false;
}

Result<> Files::TryWriteAtomic(const std::string& path, std::string_view contents)
{
    FileWriter::Instance().Settle(path);
    return WriteAtomicNow(path, contents);
}

// Must not wait on the FileWriter: Run calls this while `writing` still names the path, so a
// Settle here would wait for itself, and WriteNow calls it holding the writer's mutex.
Result<> Files::WriteAtomicNow(const std::string& path, std::string_view contents, std::chrono::microseconds syncDelay)
{
    const fs::path target(path);
    std::error_code error;
    // A failure here is not checked, because the fopen below then fails and reports it.
    if (target.has_parent_path())
        fs::create_directories(target.parent_path(), error);
    // Same folder as the target, so the rename stays within one file system.
    const std::string temporary = path + TEMPORARY_MARK + std::to_string(::getpid());
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file)
        return Result<>::Failure("cannot open " + temporary + ": " + std::strerror(errno));
    // The order matters: fwrite fills the buffer, fflush hands it to the system, fsync puts it on
    // disk. Renaming before that could leave the target's name on incomplete data after a power
    // cut.
    const bool written = std::fwrite(contents.data(), 1, contents.size(), file) == contents.size() &&
                         std::fflush(file) == 0 && ::fsync(::fileno(file)) == 0;
    // Kept now because the sleep and fclose may change errno.
    const int writeErrno = errno;
    if (syncDelay.count() > 0)
        std::this_thread::sleep_for(syncDelay);
    // Closed even after a failed write, to release the handle; a failed close also counts as a
    // failed write.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed)
    {
        const std::string problem = "cannot write " + temporary + ": " + std::strerror(written ? errno : writeErrno);
        fs::remove(temporary, error);
        return Result<>::Failure(problem);
    }
    fs::rename(temporary, target, error);
    if (error)
    {
        // Built before the removal, which reuses `error`.
        const std::string problem = "cannot replace " + path + ": " + error.message();
        fs::remove(temporary, error);
        return Result<>::Failure(problem);
    }
    return Result<>::Success();
}

int Files::RemoveStaleTemporaries(const std::string& folder)
{
    std::error_code error;
    int removed = 0;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    {
        const std::string name = it->path().filename().string();
        // The last mark counts: "a.tmp-b.tmp-12" yields "12".
        const std::size_t mark = name.rfind(TEMPORARY_MARK);
        if (mark == std::string::npos || !it->is_regular_file(error))
            continue;
        const std::string digits = name.substr(mark + std::strlen(TEMPORARY_MARK));
        // At most nine digits, so the number fits a 32-bit pid and stol cannot throw.
        if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos)
            continue;
        // Signal 0 sends nothing and only asks whether the process exists; EPERM means it does but
        // belongs to another user.
        const pid_t pid = static_cast<pid_t>(std::stol(digits));
        // A live writer (another instance on the same folder) may be about to rename its file.
        if (pid == ::getpid() || ::kill(pid, 0) == 0 || errno == EPERM)
            continue;
        // Separate from `error`, which the loop tests: one file that cannot be removed does not
        // end the walk.
        std::error_code removeError;
        if (fs::remove(it->path(), removeError))
        {
            Log::Info("Files: removed " + it->path().string() + ", left by an interrupted write");
            ++removed;
        }
    }
    return removed;
}

bool Files::Exists(const std::string& path)
{
    FileWriter::Instance().Settle(path);
    std::error_code error;
    return fs::exists(path, error);
}

bool Files::CreateDirectories(const std::string& path)
{
    std::error_code error;
    fs::create_directories(path, error);
    // create_directories returns false for a folder that already exists, so its return value
    // cannot be the answer.
    return !error && fs::is_directory(path, error);
}

bool Files::Remove(const std::string& path)
{
    std::error_code error;
    // False also when there was nothing to remove.
    return fs::remove(path, error);
}

std::string Files::KeepAside(const std::string& path) { return StoredFile::KeepAside(path); }

std::string Files::Join(std::string_view base, std::string_view leaf)
{
    if (base.empty())
        return std::string(leaf);
    std::string joined(base);
    if (joined.back() != '/')
        joined += '/';
    // "data/" and "/a.json" give "data/a.json"; with an empty base the leaf is returned unchanged,
    // leading slash included.
    while (!leaf.empty() && leaf.front() == '/')
        leaf.remove_prefix(1);
    joined += leaf;
    return joined;
}

} // namespace base

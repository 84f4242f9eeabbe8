/*
 * Wraps file access so that failures come back as empty results or false instead of filesystem
 * exceptions. Writing goes through a temporary file that is flushed and then renamed over the
 * target, so a reader finds either the old contents or the new. KeepAside moves a damaged file out
 * of the way under a numbered name, which leaves the original path free for a new one.
 */
#include "engine/core/Files.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "engine/core/Log.h"

namespace engine
{
namespace fs = std::filesystem;

std::optional<std::string> Files::ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    // An empty file sets the fail bit on text, not on in, so it is returned as an empty string
    // rather than as nullopt.
    text << in.rdbuf();
    if (in.bad())
        return std::nullopt;
    return text.str();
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
    const fs::path target(path);
    std::error_code error;
    if (target.has_parent_path())
        fs::create_directories(target.parent_path(), error);
    // Placed beside the target, so the rename stays within one directory; the process id keeps two
    // processes from writing the same temporary.
    const std::string temporary = path + ".tmp-" + std::to_string(::getpid());
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file)
    {
        Log::Error("Files.WriteAtomic: cannot open " + temporary);
        return false;
    }
    // The data must reach the disk before the rename, or a crash could leave the target's name on
    // incomplete contents.
    const bool written = std::fwrite(contents.data(), 1, contents.size(), file) == contents.size() &&
                         std::fflush(file) == 0 && ::fsync(::fileno(file)) == 0;
    // Closed even after a failed write, so the handle is released before the temporary is removed.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed)
    {
        Log::Error("Files.WriteAtomic: cannot write " + temporary);
        fs::remove(temporary, error);
        return false;
    }
    fs::rename(temporary, target, error);
    if (error)
    {
        // Logged before the clean-up, because remove reuses error and would overwrite the reason.
        Log::Error("Files.WriteAtomic: cannot replace " + path + ": " + error.message());
        fs::remove(temporary, error);
        return false;
    }
    return true;
}

bool Files::Exists(const std::string& path)
{
    std::error_code error;
    return fs::exists(path, error);
}

bool Files::CreateDirectories(const std::string& path)
{
    std::error_code error;
    fs::create_directories(path, error);
    // Checks the result on disk because create_directories also returns false when the directory
    // already exists.
    return !error && fs::is_directory(path, error);
}

bool Files::Remove(const std::string& path)
{
    std::error_code error;
    return fs::remove(path, error);
}

std::string Files::KeepAside(const std::string& path)
{
    std::error_code error;
    // Takes the first free number, so earlier copies are kept: with 1 and 2 present the file
    // becomes ".corrupt-3". When all 999 are taken it stays in place and the result is empty.
    for (int n = 1; n < 1000; ++n)
    {
        const std::string aside = path + ".corrupt-" + std::to_string(n);
        if (fs::exists(aside, error))
            continue;
        fs::rename(path, aside, error);
        if (error)
        {
            Log::Error("Files.KeepAside: cannot move " + path + ": " + error.message());
            return {};
        }
        return aside;
    }
    return {};
}

std::string Files::Join(std::string_view base, std::string_view leaf)
{
    if (base.empty())
        return std::string(leaf);
    std::string joined(base);
    if (joined.back() != '/')
        joined += '/';
    // Leaves a single slash at the joint: "saves/" and "/a.json" give "saves/a.json".
    while (!leaf.empty() && leaf.front() == '/')
        leaf.remove_prefix(1);
    joined += leaf;
    return joined;
}

} // namespace engine

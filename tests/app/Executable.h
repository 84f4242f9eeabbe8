#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace game::testing
{

/// The sinkhaven executable next to this test's build (build/<preset>/app/sinkhaven), or empty.
inline std::string Executable()
{
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    const std::filesystem::path candidate = self.parent_path().parent_path() / "app" / "sinkhaven";
    return !error && std::filesystem::exists(candidate) ? candidate.string() : std::string();
}

/// Starts the executable with the arguments (the first is the executable); `inChild` runs in the child
/// before it (sets up its standard descriptors, say) and returns false to give up. Returns the child's
/// id, or -1.
inline pid_t SpawnExecutable(const std::vector<std::string>& arguments, const std::function<bool()>& inChild)
{
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
    {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0)
    {
        if (!inChild())
        {
            _exit(126);
        }
        execv(argv[0], argv.data());
        _exit(127);
    }
    return child;
}

/// Waits for a child and returns its exit status (-1 when it was killed or could not be waited for).
inline int WaitForExit(pid_t child)
{
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status))
    {
        return -1;
    }
    return WEXITSTATUS(status);
}

/// Runs the executable with the arguments (the first is the executable) and returns its exit status
/// (-1 when it could not run or was killed). The standard output goes to `output`, the log lines to
/// `errors` (both "/dev/null" by default).
/// Starts the executable with its standard output going to `output` and the log lines to `errors`.
inline pid_t SpawnExecutable(const std::vector<std::string>& arguments, const std::string& output,
                             const std::string& errors = "/dev/null")
{
    return SpawnExecutable(arguments, [&] {
        return std::freopen(errors.c_str(), "w", stderr) != nullptr && std::freopen(output.c_str(), "w", stdout) != nullptr;
    });
}

/// Runs the executable and returns its exit status (-1 when it could not run or was killed). The standard
/// output goes to `output`, the log lines to `errors`. With `killAfterMs` of 0 or more the run is killed
/// (SIGKILL, as a crash or the system would) that many milliseconds after it started, if still running.
inline int RunExecutable(const std::vector<std::string>& arguments, const std::string& output = "/dev/null",
                         const std::string& errors = "/dev/null", int killAfterMs = -1)
{
    const pid_t child = SpawnExecutable(arguments, output, errors);
    if (child > 0 && killAfterMs >= 0)
    {
        usleep(static_cast<useconds_t>(killAfterMs) * 1000u);
        kill(child, SIGKILL);
    }
    return WaitForExit(child);
}

/// The names in a save folder, sorted, leaving out the lock a run holds on it ("sinkhaven.lock", which
/// stays between runs); none when the folder does not exist.
inline std::vector<std::string> SaveFolderNames(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (it->path().filename() != "sinkhaven.lock")
            names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace game::testing

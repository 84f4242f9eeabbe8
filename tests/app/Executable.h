#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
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

/// Runs the executable with the arguments (the first is the executable) and returns its exit status
/// (-1 when it could not run or was killed). The standard output goes to `output`, the log lines to
/// `errors` (both "/dev/null" by default). With `killAfterMs` of 0 or more the run is killed
/// (SIGKILL, as a crash or the system would) that many milliseconds after it started, if still running.
inline int RunExecutable(const std::vector<std::string>& arguments, const std::string& output = "/dev/null",
                         const std::string& errors = "/dev/null", int killAfterMs = -1)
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
        if (std::freopen(errors.c_str(), "w", stderr) == nullptr || std::freopen(output.c_str(), "w", stdout) == nullptr)
        {
            _exit(126);
        }
        execv(argv[0], argv.data());
        _exit(127);
    }
    if (child > 0 && killAfterMs >= 0)
    {
        usleep(static_cast<useconds_t>(killAfterMs) * 1000u);
        kill(child, SIGKILL);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status))
    {
        return -1;
    }
    return WEXITSTATUS(status);
}

} // namespace game::testing

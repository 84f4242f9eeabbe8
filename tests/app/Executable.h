#pragma once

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

/// Starts the executable with the arguments (the first is the executable) and returns its process id
/// (-1 when it could not start). The standard output goes to `output`, the log lines to `errors`.
inline pid_t SpawnExecutable(const std::vector<std::string>& arguments, const std::string& output = "/dev/null",
                             const std::string& errors = "/dev/null")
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
    return child;
}

/// The exit status of a process started by SpawnExecutable, once it ended (-1 when it was killed).
inline int WaitExecutable(pid_t child)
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
inline int RunExecutable(const std::vector<std::string>& arguments, const std::string& output = "/dev/null",
                         const std::string& errors = "/dev/null")
{
    return WaitExecutable(SpawnExecutable(arguments, output, errors));
}

} // namespace game::testing

#pragma once

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace korvel::server::testing
{

/// The korvel-server executable run as a child process on a free port; its first output line names
/// the port. Killed (SIGKILL) when the test ends without stopping it.
class ServerProcess
{
public:
    /// Starts the executable; Port() is -1 when it did not come up. `log` receives its error output;
    /// `extra` options follow the usual ones ("--fail-archive-downloads").
    ServerProcess(const std::string& db, const std::string& log,
                  const std::string& seed = SINKHAVEN_SOURCE_DIR "/server/seed.json",
                  const std::vector<std::string>& extra = {})
    {
        int out[2];
        if (::pipe(out) != 0)
            return;
        pid = ::fork();
        if (pid == 0)
        {
            // A test that dies takes its servers with it.
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            ::dup2(out[1], STDOUT_FILENO);
            const int err = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
            ::dup2(err, STDERR_FILENO);
            ::close(out[0]);
            std::vector<std::string> args = {KORVEL_SERVER_BINARY, "--port", "0", "--db", db, "--seed", seed,
                                             "--assets", SINKHAVEN_SOURCE_DIR "/server/assets"};
            args.insert(args.end(), extra.begin(), extra.end());
            std::vector<char*> argv;
            for (std::string& arg : args)
                argv.push_back(arg.data());
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(out[1]);
        FILE* stream = ::fdopen(out[0], "r");
        char line[256] = {};
        if (stream && std::fgets(line, sizeof line, stream))
        {
            firstLine = line;
            const std::size_t colon = firstLine.rfind(':');
            if (colon != std::string::npos)
                port = std::atoi(firstLine.c_str() + colon + 1);
        }
        if (stream)
            std::fclose(stream);
    }
    ~ServerProcess()
    {
        if (pid > 0 && !reaped)
            Kill();
    }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    int Port() const { return port; }
    const std::string& FirstLine() const { return firstLine; }

    /// SIGKILL, as a crash would; returns once the process is gone.
    void Kill() { Signal(SIGKILL); }
    /// SIGTERM; returns the exit status once the process is gone.
    int Terminate() { return Signal(SIGTERM); }
    /// Waits for the process to end by itself; its exit status.
    int Wait()
    {
        int status = 0;
        ::waitpid(pid, &status, 0);
        reaped = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

private:
    int Signal(int signal)
    {
        if (pid <= 0 || reaped)
            return -1;
        ::kill(pid, signal);
        return Wait();
    }

    pid_t pid = -1;
    int port = -1;
    bool reaped = false;
    std::string firstLine;
};

} // namespace korvel::server::testing

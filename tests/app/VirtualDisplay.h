#pragma once

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>

namespace game::testing
{

/// A virtual X display (Xvfb on a display number it picks itself) for window runs, stopped when it goes.
class VirtualDisplay
{
public:
    VirtualDisplay()
    {
        int channel[2];
        if (pipe(channel) != 0)
            return;
        server = fork();
        if (server == 0)
        {
            close(channel[0]);
            const std::string fd = std::to_string(channel[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x1024x24", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(channel[1]);
        std::string number;
        pollfd wait{channel[0], POLLIN, 0};
        char c = 0;
        while (poll(&wait, 1, 10000) > 0 && read(channel[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(channel[0]);
        name = number.empty() ? "" : ":" + number;
    }
    ~VirtualDisplay()
    {
        if (server > 0)
        {
            kill(server, SIGTERM);
            waitpid(server, nullptr, 0);
        }
    }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    /// The display's name (":99"), empty when none could start (is Xvfb installed? scripts/setup).
    const std::string& Name() const { return name; }

private:
    pid_t server = -1;
    std::string name;
};

} // namespace game::testing

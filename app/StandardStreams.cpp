/*
 * Fills closed standard descriptors with /dev/null, remembers whether the output was among them so
 * that options needing it can be refused, and writes single lines to it.
 */
#include "app/StandardStreams.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "app/CommandLine.h"
#include "base/Log.h"

namespace
{
// True when descriptor `fd` was closed and is now open on /dev/null.
bool ReopenIfClosed(int fd)
{
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF)
        return false;
    // The lowest free descriptor is the closed one, the lower ones being open already.
    const int opened = ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    if (opened >= 0 && opened != fd)
    {
        ::dup2(opened, fd);
        ::close(opened);
    }
    return true;
}
} // namespace

StandardStreams StandardStreams::Secure()
{
    StandardStreams streams;
    // Goes upward from 0 because open returns the lowest free number: with 0 and 1 both closed, 0
    // must be filled before 1.
    ReopenIfClosed(STDIN_FILENO);
    streams.outputClosed = ReopenIfClosed(STDOUT_FILENO);
    ReopenIfClosed(STDERR_FILENO);
    return streams;
}

int StandardStreams::Refuse(const CommandLine& options) const
{
    if (!outputClosed)
        return -1;
    const char* option = options.events == "-" ? "--events -" : options.stats ? "--stats" : nullptr;
    if (option == nullptr)
        return -1;
    base::Log::Error(std::string("Sinkhaven: ") + option +
                       " writes to the standard output, which is closed");
    return CommandLine::EXIT_BAD_INPUT;
}

base::Result<> StandardStreams::WriteLine(const std::string& line)
{
    // Cleared so that an older error is not reported as the cause; EIO stands in when a failed
    // write sets none.
    errno = 0;
    // The flush brings out a failure that buffering would otherwise hide until later.
    if (std::fputs(line.c_str(), stdout) >= 0 && std::fputc('\n', stdout) != EOF && std::fflush(stdout) == 0)
        return base::Result<>::Success();
    const std::string problem = std::string("the standard output: ") + std::strerror(errno != 0 ? errno : EIO);
    std::clearerr(stdout);
    return base::Result<>::Failure(problem);
}

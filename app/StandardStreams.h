#pragma once

#include <string>

#include "base/Result.h"

class CommandLine;

/// The standard input, output and error as the run found them. A descriptor among 0 to 2 that is
/// closed at start is opened on /dev/null before anything else opens a file, so no file the game opens
/// later (a save, a socket) takes its number and receives what was meant for the terminal; a run that
/// needs the closed output (`--events -`, `--stats`) is refused.
class StandardStreams
{
public:
    /// Checks descriptors 0 to 2, opening each closed one on /dev/null. Call first thing in main.
    static StandardStreams Secure();
    /// Whether the standard output was closed at start.
    bool OutputClosed() const { return outputClosed; }
    /// -1 when the options can run with these streams, else the exit code (the refusal logged).
    int Refuse(const CommandLine& options) const;
    /// Writes one line to the standard output now; the refusal says why when it could not be written.
    static base::Result<> WriteLine(const std::string& line);

private:
    bool outputClosed = false;
};

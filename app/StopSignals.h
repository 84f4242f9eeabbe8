#pragma once

#include <string>

/// The signals that end a run: Ctrl-C (SIGINT), SIGTERM and a closed terminal (SIGHUP) ask the run to
/// quit, so it ends as a quit does (the game saves, the event log is flushed whole, the stats are
/// printed). SIGPIPE is ignored: a reader that goes away shows as a failed write, which the run reports.
class StopSignals
{
public:
    /// Installs the handlers (once, at start).
    static void Install();
    /// The signal received, 0 while none came.
    static int Received();
    /// "SIGINT", "SIGTERM", "SIGHUP" or the number.
    static std::string Name(int signal);
    /// Once per frame from the main loop: a received signal becomes a quit request (said once).
    static void QuitOnSignal();
};

#include "app/StopSignals.h"

#include <csignal>

#include "base/Log.h"
#include "engine/core/Application.h"

namespace
{
// Set by the handler; a signal handler may only touch a flag of this type.
volatile std::sig_atomic_t received = 0;
// The main loop has asked to quit for the signal already.
bool told = false;

extern "C" void OnStopSignal(int signal)
{
    received = signal;
}
} // namespace

void StopSignals::Install()
{
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
    std::signal(SIGHUP, OnStopSignal);
    std::signal(SIGPIPE, SIG_IGN);
}

int StopSignals::Received()
{
    return received;
}

std::string StopSignals::Name(int signal)
{
    switch (signal)
    {
    case SIGINT:
        return "SIGINT";
    case SIGTERM:
        return "SIGTERM";
    case SIGHUP:
        return "SIGHUP";
    default:
        return "signal " + std::to_string(signal);
    }
}

void StopSignals::QuitOnSignal()
{
    if (received == 0)
        return;
    if (!told)
    {
        told = true;
        base::Log::Info("Sinkhaven: " + Name(received) + " received; the run ends as a quit does");
    }
    engine::Application::RequestQuit();
}

/*
 * Filters each message by the enabled switch and the minimum level, both atomics, so a dropped
 * message costs no lock. What passes goes under the mutex to the current sink, or to stderr when
 * none is set. A capture swaps itself in as the sink and puts the previous one back when
 * destroyed, so captures must end in the reverse order of their creation.
 */
#include "engine/core/Log.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace engine
{
namespace
{
std::atomic<bool> gEnabled{true};
std::atomic<int> gMinimum{static_cast<int>(LogLevel::Info)};
std::mutex gSinkMutex;
Log::Sink gSink;
// Each capture pushes its predecessor here, so nested captures restore correctly.
std::vector<Log::Sink> gSinkStack;

void WriteDefault(LogLevel level, std::string_view text)
{
    static const char* const prefixes[] = {"", "warning: ", "error: "};
    // The view need not end in a zero byte, hence the explicit length.
    std::fprintf(stderr, "%s%.*s\n", prefixes[static_cast<int>(level)], static_cast<int>(text.size()), text.data());
}
} // namespace

void Log::Write(LogLevel level, std::string_view text)
{
    if (!gEnabled.load(std::memory_order_relaxed) || static_cast<int>(level) < gMinimum.load(std::memory_order_relaxed))
        return;
    // The sink runs with this mutex held, so it must not log or change the sink itself.
    std::lock_guard lock(gSinkMutex);
    if (gSink)
        gSink(level, text);
    else
        WriteDefault(level, text);
}

void Log::SetEnabled(bool enabled) { gEnabled = enabled; }
bool Log::IsEnabled() { return gEnabled; }
void Log::SetMinimumLevel(LogLevel level) { gMinimum = static_cast<int>(level); }

void Log::SetSink(Sink sink)
{
    std::lock_guard lock(gSinkMutex);
    gSink = std::move(sink);
}

LogCapture::LogCapture()
{
    std::lock_guard lock(gSinkMutex);
    // An empty sink is pushed too, so ending the outermost capture brings stderr output back.
    gSinkStack.push_back(gSink);
    gSink = [this](LogLevel, std::string_view text) { lines.emplace_back(text); };
}

LogCapture::~LogCapture()
{
    std::lock_guard lock(gSinkMutex);
    gSink = gSinkStack.back();
    gSinkStack.pop_back();
}

bool LogCapture::Contains(std::string_view fragment) const
{
    for (const std::string& line : lines)
        if (line.find(fragment) != std::string::npos)
            return true;
    return false;
}

} // namespace engine

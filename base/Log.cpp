#include "base/Log.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>

namespace base
{
namespace
{
std::atomic<bool> gEnabled{true};
std::atomic<int> gMinimum{static_cast<int>(LogLevel::Info)};
std::mutex gSinkMutex;
Log::Sink gSink;
// Each capture pushes its predecessor here, so nested captures restore correctly.
std::vector<Log::Sink> gSinkStack;

// Length of the well-formed UTF-8 sequence at text[i], or 0 when the bytes there are not one.
std::size_t SequenceAt(std::string_view text, std::size_t i)
{
    const auto byte = [&](std::size_t k) { return i + k < text.size() ? static_cast<unsigned char>(text[i + k]) : 0u; };
    const unsigned lead = byte(0);
    const auto continuation = [&](std::size_t k, unsigned low = 0x80, unsigned high = 0xBF) {
        return byte(k) >= low && byte(k) <= high;
    };
    if (lead >= 0x20 && lead < 0x7F)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return continuation(1) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF)
    {
        const unsigned low = lead == 0xE0 ? 0xA0 : 0x80;
        const unsigned high = lead == 0xED ? 0x9F : 0xBF;
        return continuation(1, low, high) && continuation(2) ? 3 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4)
    {
        const unsigned low = lead == 0xF0 ? 0x90 : 0x80;
        const unsigned high = lead == 0xF4 ? 0x8F : 0xBF;
        return continuation(1, low, high) && continuation(2) && continuation(3) ? 4 : 0;
    }
    return 0;
}

bool IsPrintable(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();)
    {
        const std::size_t length = SequenceAt(text, i);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

void WriteDefault(LogLevel level, std::string_view text)
{
    static const char* const prefixes[] = {"", "warning: ", "error: "};
    std::fprintf(stderr, "%s%.*s\n", prefixes[static_cast<int>(level)], static_cast<int>(text.size()), text.data());
}
} // namespace

void Log::Write(LogLevel level, std::string_view text)
{
    if (!gEnabled.load(std::memory_order_relaxed) || static_cast<int>(level) < gMinimum.load(std::memory_order_relaxed))
        return;
    // Bytes from a damaged file or a server may ride in a message: the log shows them, never plays them.
    // Only the part that is written is looked at, so a huge message costs no more than a long line.
    std::string shown;
    const std::size_t beyond = text.size() > MAX_LINE_BYTES ? text.size() - MAX_LINE_BYTES : 0;
    const std::string_view head = text.substr(0, MAX_LINE_BYTES);
    if (!IsPrintable(head))
        shown = Printable(head);
    else if (beyond > 0)
        shown = head;
    if (beyond > 0 || shown.size() > MAX_LINE_BYTES)
        shown = Capped(shown, beyond);
    if (!shown.empty())
        text = shown;
    std::lock_guard lock(gSinkMutex);
    if (gSink)
        gSink(level, text);
    else
        WriteDefault(level, text);
}

std::string Log::Capped(std::string_view text, std::size_t alreadyCut)
{
    if (text.size() <= MAX_LINE_BYTES && alreadyCut == 0)
        return std::string(text);
    // Room for the marker, then back to the start of a character so no sequence is split.
    std::size_t keep = std::min(text.size(), MAX_LINE_BYTES - 32);
    while (keep > 0 && keep < text.size() && (static_cast<unsigned char>(text[keep]) & 0xC0) == 0x80)
        --keep;
    return std::string(text.substr(0, keep)) + " ...(" + std::to_string(text.size() - keep + alreadyCut) +
           " bytes cut)";
}

std::string Log::Printable(std::string_view text)
{
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t i = 0; i < text.size();)
    {
        if (const std::size_t length = SequenceAt(text, i); length > 0)
        {
            shown.append(text.substr(i, length));
            i += length;
            continue;
        }
        char hex[5];
        std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned char>(text[i]));
        shown += hex;
        ++i;
    }
    return shown;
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

} // namespace base

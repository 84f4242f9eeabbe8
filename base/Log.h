#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace base
{

/// Severity of a log line.
enum class LogLevel
{
    Info = 0,
    Warning = 1,
    Error = 2,
};

/// The engine's one logger: every line goes through here, so one switch silences everything
/// and tests can capture what was written.
class Log
{
public:
    using Sink = std::function<void(LogLevel level, std::string_view text)>;

    /// Writes an informational line.
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    /// Writes a warning line.
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    /// Writes an error line.
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    /// Longest line written, in bytes; a longer one is cut (at a character boundary) and ends in
    /// " ...(N bytes cut)", so a huge value in a message cannot flood the log.
    static constexpr std::size_t MAX_LINE_BYTES = 4096;

    /// Writes a line of any severity; dropped while logging is off or below the minimum level. Control
    /// characters and bytes that are not UTF-8 are written as \xNN (see Printable).
    static void Write(LogLevel level, std::string_view text);
    /// The text cut to at most MAX_LINE_BYTES as Write cuts it; `alreadyCut` bytes cut off before
    /// count in the marker.
    static std::string Capped(std::string_view text, std::size_t alreadyCut = 0);
    /// The text with control characters, DEL and every byte outside well-formed UTF-8 shown as \xNN,
    /// so a line stays one readable line whatever bytes a file or a server put into it.
    static std::string Printable(std::string_view text);

    /// The host's log switch: while off, nothing at all is written.
    static void SetEnabled(bool enabled);
    static bool IsEnabled();
    /// Lines below this severity are dropped.
    static void SetMinimumLevel(LogLevel level);
    /// Replaces where lines go (stderr by default); an empty sink restores the default.
    static void SetSink(Sink sink);
};

/// Captures log lines while alive (for tests and tools); restores the previous sink afterwards.
class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    /// Every captured line in order, without any severity prefix.
    const std::vector<std::string>& Lines() const { return lines; }
    /// True when any captured line contains the fragment.
    bool Contains(std::string_view fragment) const;
    void Clear() { lines.clear(); }

private:
    std::vector<std::string> lines;
};

} // namespace base

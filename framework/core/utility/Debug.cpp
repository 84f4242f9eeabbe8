#include "framework/core/utility/Debug.h"

#include <algorithm>

#include "base/Log.h"
#include "framework/core/utility/LogRedaction.h"

namespace KorvelFramework::Utility
{
namespace
{
// Every channel funnels through here, so masking and the host's switch apply to all of them alike.
void Write(bool layerOn, base::LogLevel level, std::string_view prefix, std::string_view text)
{
    if (!layerOn || !base::Log::IsEnabled())
        return;
    // Cut first, so a huge value costs no more to mask than a long line; a value the cut halves is
    // masked to the end of the line like a whole one.
    std::string line;
    const std::size_t whole = prefix.size() + text.size();
    line.reserve(std::min(whole, base::Log::MAX_LINE_BYTES));
    line.append(prefix);
    line.append(text.substr(0, base::Log::MAX_LINE_BYTES));
    if (whole > base::Log::MAX_LINE_BYTES)
        line = base::Log::Capped(line.substr(0, base::Log::MAX_LINE_BYTES), whole - base::Log::MAX_LINE_BYTES);
    base::Log::Write(level, LogRedaction::Redact(line));
}
} // namespace

void Debug::LogFM(std::string_view log) { Write(IsLogFM, base::LogLevel::Info, "KVFM.", log); }
void Debug::LogSDK(std::string_view log) { Write(IsLogSDK, base::LogLevel::Info, "KVSDK.", log); }
void Debug::Log(std::string_view log) { Write(IsLogGame, base::LogLevel::Info, "KV.", log); }
void Debug::LogWarning(std::string_view log) { Write(IsLogGame, base::LogLevel::Warning, "KV.", log); }
void Debug::LogError(std::string_view log) { Write(IsLogGame, base::LogLevel::Error, "KV.", log); }

// Only the layer switches change; the host's own log switch stays as it is.
void Debug::Release()
{
    IsLogFM = false;
    IsLogSDK = false;
    IsLogGame = false;
}

} // namespace KorvelFramework::Utility

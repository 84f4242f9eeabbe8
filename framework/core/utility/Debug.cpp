/*
 * Sends tagged lines from three layers to the host's log. The public functions only choose a
 * switch, a level and a prefix; Write does the filtering, joining and masking.
 */
#include "framework/core/utility/Debug.h"

#include "engine/core/Log.h"
#include "framework/core/utility/LogRedaction.h"

namespace KorvelFramework::Utility
{
namespace
{
// Every channel funnels through here, so masking and the host's switch apply to all of them alike.
void Write(bool layerOn, engine::LogLevel level, std::string_view prefix, std::string_view text)
{
    // Tested before the line is built, so a muted call costs neither the allocation nor the
    // masking.
    if (!layerOn || !engine::Log::IsEnabled())
        return;
    std::string line;
    line.reserve(prefix.size() + text.size());
    line.append(prefix);
    line.append(text);
    engine::Log::Write(level, LogRedaction::Redact(line));
}
} // namespace

void Debug::LogFM(std::string_view log) { Write(IsLogFM, engine::LogLevel::Info, "KVFM.", log); }
void Debug::LogSDK(std::string_view log) { Write(IsLogSDK, engine::LogLevel::Info, "KVSDK.", log); }
void Debug::Log(std::string_view log) { Write(IsLogGame, engine::LogLevel::Info, "KV.", log); }
void Debug::LogWarning(std::string_view log) { Write(IsLogGame, engine::LogLevel::Warning, "KV.", log); }
// Errors share the game switch with plain messages, so turning IsLogGame off silences them as
// well.
void Debug::LogError(std::string_view log) { Write(IsLogGame, engine::LogLevel::Error, "KV.", log); }

// Only the layer switches change; the host's own log switch stays as it is.
void Debug::Release()
{
    IsLogFM = false;
    IsLogSDK = false;
    IsLogGame = false;
}

} // namespace KorvelFramework::Utility

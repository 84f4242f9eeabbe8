/*
 * Turns what happens in a run into a log of JSON lines. The constructor subscribes to the SDK,
 * HTTP, game, sound and framework events, and the callbacks all end in Record, which stamps the
 * entry, counts it, writes it and, if asked, keeps it in memory. Writes and flushes report through
 * CheckWritten, whose first failure stops further output while counting and keeping go on. The
 * destructor drops the subscriptions before it flushes and closes the file.
 */
#include "game/session/GameEventLog.h"

#include <cerrno>
#include <cmath>
#include <cstring>

#include "base/FieldReader.h"
#include "base/Log.h"
#include "base/Log.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/World.h"
#include "framework/core/FrameworkConfig.h"
#include "framework/core/http/HttpManager.h"
#include "framework/ui/UIEvents.h"
#include "gamekit/audio/AudioController.h"
#include "sdk/core/KVSDKManager.h"

namespace game
{

namespace
{
// A request's path as logged: without the server's address and without the query's values, which
// may identify the player ("mini/login/login?dataVersion&gameVersion&newArchiveVersion").
std::string LoggedPath(const std::string& url)
{
    const std::string& base = KorvelFramework::FrameworkConfig::BaseUrl;
    // The rfind from position 0 only tests for a prefix, so a URL on another server keeps its full
    // address.
    std::string path = !base.empty() && url.rfind(base, 0) == 0 ? url.substr(base.size()) : url;
    const std::size_t query = path.find('?');
    if (query == std::string::npos)
        return path;
    std::string out = path.substr(0, query + 1);
    bool inValue = false;
    // Copies names and drops everything from an equals sign to the next ampersand: "a/b?x=1&y=2"
    // becomes "a/b?x&y". A second equals sign inside a value changes nothing, since inValue is
    // already set.
    for (std::size_t i = query + 1; i < path.size(); ++i)
    {
        if (path[i] == '&')
        {
            inValue = false;
            out.push_back('&');
        }
        else if (path[i] == '=')
        {
            inValue = true;
        }
        else if (!inValue)
        {
            out.push_back(path[i]);
        }
    }
    return out;
}
} // namespace

GameEventLog::GameEventLog(std::FILE* output, bool keep) : out(output), keepEntries(keep)
{
    // The SDK's requests, the steps of its start-up chain and every server request belong to the run.
    KorvelSDK::KVSDKManager& sdk = KorvelSDK::KVSDKManager::Instance();
    // The callbacks capture this, so the log must stay at one address while subscribed; that is
    // why copying is deleted and Open hands out a pointer.
    sdkRequests = engine::Subscription(sdk.requestMade, [this](const std::string& request, const std::string& result) {
        Record("sdk", {{"request", request}, {"result", result}});
    });
    sdkSteps = engine::Subscription(sdk.stepDone, [this](const std::string& step, bool ok) {
        Record("sdk_step", {{"step", step}, {"ok", ok}});
    });
    uploadsRejected = engine::Subscription(sdk.uploadRejected, [this](const std::string& endpoint, const std::string& reason) {
        Record("upload_rejected", {{"endpoint", endpoint}, {"reason", reason}});
    });
    httpRequests = engine::Subscription(
        KorvelFramework::HttpManager::Instance().requestFinished,
        [this](const std::string& method, const std::string& url, int status) {
            // Tracking sends finish whenever the network lets them; a seeded run logs alike without them.
            if (KorvelFramework::HttpManager::Instance().FinishingBackground())
                return;
            Record("http", {{"method", method}, {"path", LoggedPath(url)}, {"status", status}});
        });
    subscription = engine::Subscription(GameEvents::OnEvent(),
                                        [this](const std::string& type, const GameEvents::Fields& fields) {
                                            Record(type, fields);
                                        });
    // What a run sounds like, so that a test can hear it: the clip and its pitch.
    sounds = engine::Subscription(gamekit::AudioController::OnSoundPlayed(),
                                  [this](const engine::AudioClip& clip, float, float pitch) {
                                      // Pitch is rounded to four decimals, so 1.05946 is logged as
                                      // 1.0595 and tiny float differences do not show.
                                      Record("sound", {{"name", clip.GetName()},
                                                       {"pitch", std::round(static_cast<double>(pitch) * 10000.0) / 10000.0}});
                                  });
    // The framework's screens (dialogs, alerts) are part of what a run shows, so they are logged too.
    frameworkSubscription = engine::Subscription(KorvelFramework::UIEvents::OnEvent(),
                                                 [this](const std::string& type, const GameEvents::Fields& fields) {
                                                     Record(type, fields);
                                                 });
}

std::unique_ptr<GameEventLog> GameEventLog::Open(const std::string& path, bool keep)
{
    if (path == "-")
    {
        auto log = std::make_unique<GameEventLog>(stdout, keep);
        log->name = "the standard output";
        return log;
    }
    // Mode "w" empties an existing file, so a path holds the lines of the latest run only.
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (file == nullptr)
    {
        base::Log::Error("GameEventLog.Open: cannot write the event log " + path + ": " + std::strerror(errno));
        return nullptr;
    }
    auto log = std::make_unique<GameEventLog>(file, keep);
    // The constructor treats its stream as borrowed. Setting this here makes the destructor close
    // the file, whereas the standard output opened above is only flushed.
    log->ownsFile = true;
    log->name = path;
    return log;
}

GameEventLog::~GameEventLog()
{
    // The subscriptions go first because members are destroyed only after this body: an event
    // arriving between fclose and that moment would write to a closed file.
    subscription.Reset();
    sounds.Reset();
    frameworkSubscription.Reset();
    sdkRequests.Reset();
    sdkSteps.Reset();
    uploadsRejected.Reset();
    httpRequests.Reset();
    // A write error that surfaces in this last flush can only reach the message log. A caller that
    // needs Failed to cover the buffered lines must call Flush before destroying the log.
    Flush();
    if (ownsFile && out != nullptr)
    {
        std::fclose(out);
    }
}

void GameEventLog::Record(const std::string& type, const GameEvents::Fields& fields)
{
    const engine::World* world = engine::World::Current();
    // Game time to the tenth of a millisecond: enough to order events, short enough to read.
    const double t = world != nullptr ? std::round(world->GetGameTime() * 10000.0) / 10000.0 : 0.0;
    GameEvents::Fields line = GameEvents::Fields::object();
    line["t"] = t;
    line["frame"] = world != nullptr ? world->GetFrameCount() : 0;
    line["type"] = type;
    if (fields.is_object())
    {
        for (auto it = fields.begin(); it != fields.end(); ++it)
        {
            // The three stamped keys win: an event field with one of these names is dropped and
            // cannot overwrite the stamp.
            if (it.key() != "t" && it.key() != "frame" && it.key() != "type")
            {
                line[it.key()] = it.value();
            }
        }
    }
    bool counted = false;
    // Counted before any writing, so Count stays right with a null output, after a failed write,
    // or when entries are not kept. The list is searched linearly, with one pair per distinct
    // type.
    for (auto& [name, count] : counts)
    {
        if (name == type)
        {
            ++count;
            counted = true;
            break;
        }
    }
    if (!counted)
    {
        counts.emplace_back(type, 1);
    }
    if (out != nullptr && failure.empty())
    {
        // Indent -1 keeps the entry on one line, and the replace handler swaps invalid UTF-8 for a
        // replacement character where the default would throw.
        const std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
        // The newline is tried only after the whole text was accepted. The stream is buffered, so
        // a full disk may show up only at a later write or flush.
        CheckWritten(std::fwrite(text.data(), 1, text.size(), out) == text.size() && std::fputc('\n', out) != EOF);
    }
    if (keepEntries)
    {
        // The entry is moved, not copied, so this must stay the last use of line.
        entries.push_back(std::move(line));
    }
}

// Returns copies, which stay valid after Clear. Without keepEntries the result is empty even when
// Count is not: three recorded sounds give no entries but a count of 3.
std::vector<GameEvents::Fields> GameEventLog::EntriesOf(const std::string& type) const
{
    std::vector<GameEvents::Fields> found;
    for (const auto& entry : entries)
    {
        if (base::FieldReader(entry, "event").Member("type").AsText() == type)
        {
            found.push_back(entry);
        }
    }
    return found;
}

std::size_t GameEventLog::Count(const std::string& type) const
{
    for (const auto& [name, count] : counts)
    {
        if (name == type)
        {
            return count;
        }
    }
    return 0;
}

// Affects memory only: lines already written stay in the output, and a recorded failure still
// blocks writing.
void GameEventLog::Clear()
{
    entries.clear();
    counts.clear();
}

void GameEventLog::Flush()
{
    if (out != nullptr && failure.empty())
    {
        CheckWritten(std::fflush(out) == 0);
    }
}

void GameEventLog::CheckWritten(bool written)
{
    // The stream's error flag is checked too, as it stays set after an earlier failed operation
    // even if the latest call succeeded.
    if (written && std::ferror(out) == 0)
    {
        return;
    }
    // Filling this text is what makes Failed true and stops later writes, so the first cause is
    // the one kept. When errno is 0 the message falls back to a general input/output error.
    failure = (name.empty() ? std::string("the event log") : name) + ": " + std::strerror(errno != 0 ? errno : EIO);
    base::Log::Error("GameEventLog: cannot write " + failure);
}

} // namespace game

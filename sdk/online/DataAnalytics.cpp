/*
 * Posts gameplay, level, resource, share, invitee and advert reports to the server, none of them
 * before the privacy consent. Generic events take a queued path: SendEvent stamps and appends
 * them, and Flash posts the whole queue as one JSON array, also on pause, quit and consent. The
 * other reports are built and posted at once, or dropped with a log line while consent is missing.
 * Resource and custom reports also need the config flag read by CanReport, and level reports need
 * the SDK's LevelTrack. GameStart has to come before GameWin or GameFail, because Track measures
 * the play time from it.
 */
#include "sdk/online/DataAnalytics.h"

#include <chrono>
#include <cmath>

#include "base/FieldReader.h"
#include "base/JsonText.h"
#include "framework/core/FrameworkEvent.h"
#include "framework/core/http/HttpManager.h"
#include "framework/core/utility/Debug.h"
#include "framework/core/utility/WallClock.h"
#include "sdk/core/KV.h"
#include "sdk/core/KVSDKManager.h"
#include "sdk/core/StoragerManager.h"
#include "sdk/core/records/AnalyticsEventStamp.h"
#include "sdk/core/records/DevicePattern.h"
#include "sdk/core/records/DeviceProgress.h"
#include "sdk/core/records/RecordJson.h"
#include "sdk/core/records/RootData.h"

namespace KorvelSDK
{
namespace
{
using KorvelFramework::FrameworkEvent;
using KorvelFramework::HttpForm;
using KorvelFramework::HttpHeaders;
using KorvelFramework::HttpManager;
using KorvelFramework::Utility::Debug;
using KorvelFramework::Utility::WallClock;
using Json = nlohmann::ordered_json;

constexpr const char* BATCH_PATH = "app/events/batchOutputConsumeRecord";
constexpr const char* LEVEL_PATH = "mini/events/levelRecord";
constexpr const char* CONSUME_PATH = "app/events/consumeOutputEvents";
constexpr const char* CUSTOM_PATH = "app/events/customEventsPro";
constexpr const char* SHARE_PATH = "mini/events/shareEvents";
constexpr const char* INVITEE_PATH = "mini/events/saveInviteeData";
constexpr const char* AD_PATH = "mini/events/adRecord";

/// Logs `suc` for an accepted envelope and `error` + the problem for an unreadable one; a report the
/// server did not take is announced as rejected.
HttpManager::TextCallback EnvelopeLogger(std::string suc, std::string error, std::string path)
{
    // The strings are moved into the closure because it outlives this call. A readable envelope
    // with code 200 logs suc, one with another code is only passed on as rejected, and an
    // unreadable one gets both the error line and the rejection.
    return [suc = std::move(suc), error = std::move(error), path = std::move(path)](const std::string& text) {
        const base::Result<int> code = DataStruct::RootData::CodeOf(text);
        if (!code)
            Debug::LogSDK(error + code.error);
        else if (*code.value == 200)
            Debug::LogSDK(suc);
        // The missing code is tested first, so code.value is dereferenced only when the envelope
        // could be read.
        if (!code || *code.value != 200)
            KVSDKManager::Instance().ReportUploadRejected(path, text);
    };
}

/// A failure line that names the report's path, so a refused report can be traced.
HttpManager::TextCallback PathFailure(std::string line, std::string path)
{
    return [line = std::move(line), path = std::move(path)](const std::string& text) {
        Debug::LogSDK(line + " " + path + " " + text);
        KVSDKManager::Instance().ReportUploadRejected(path, text);
    };
}

// Can be null, so every use here tests it first. Without an SDK the standard headers are empty and
// the game version is sent as "0".
KVSDKBase* Sdk() { return KV::SDK(); }

/// False (and logged) while the player has not accepted the privacy policy: no report leaves before.
bool Consented(const std::string& report)
{
    if (KVSDKManager::Instance().IsConsentGiven())
        return true;
    // A report refused here is gone. Only generic events are kept for later, because SendEvent
    // queues them without asking for consent and Flash does the asking.
    Debug::LogSDK("DataAnalytics." + report + ".fail no privacy consent yet");
    return false;
}
HttpHeaders StandardHeaders() { return Sdk() ? Sdk()->GetHttpHeader() : HttpHeaders{}; }
std::string GameVersion() { return std::to_string(Sdk() ? Sdk()->GetGameVersion() : 0); }
} // namespace

DataAnalytics& DataAnalytics::Instance()
{
    // Test and creation are not locked, which relies on the class being used from the main thread
    // only.
    if (!instance)
        instance.reset(new DataAnalytics());
    return *instance;
}

// The generic queue lives in memory only and goes with the object, so events that still matter
// have to be flushed before this call.
void DataAnalytics::Shutdown() { instance.reset(); }

DataAnalytics::DataAnalytics()
{
    // Only the change into pause uploads; the call with false on resume is ignored. A paused
    // application can be ended without a quit event, so the queue is not left waiting for quit.
    subscriptions.emplace_back(FrameworkEvent::HostApplicationPause, [this](bool paused) {
        if (paused)
            Flash();
    });
    subscriptions.emplace_back(FrameworkEvent::HostApplicationQuit, [this] { Flash(); });
    // Generic events queued before the consent leave with it.
    subscriptions.emplace_back(KVSDKManager::Instance().consentGiven, [this] { Flash(); });
}

DataAnalytics::~DataAnalytics() { *alive = false; }

const char* DataAnalytics::Name(ConsumeOutputEventType value)
{
    // Indexed by the enum's numeric value, so the order must match the declaration: cost is 2 and
    // gives "cost". A new enumerator needs its entry at the same position, or the lookup reads the
    // wrong name or runs past the end.
    static constexpr const char* names[] = {"None", "output", "cost", "transform"};
    return names[static_cast<int>(value)];
}

const char* DataAnalytics::Name(ShareAction value)
{
    static constexpr const char* names[] = {"request", "show", "click"};
    return names[static_cast<int>(value)];
}

const char* DataAnalytics::Name(AdEventAction value)
{
    static constexpr const char* names[] = {"request", "show", "onclick", "playEnd"};
    return names[static_cast<int>(value)];
}

const char* DataAnalytics::Name(AdEventType value)
{
    // Same positional rule as the tables above: the enum starts at 0 without explicit values, so
    // reward is 10 and gives "reward". Inserting an enumerator in the middle shifts all the later
    // names.
    static constexpr const char* names[] = {"banner", "nativebanner", "templatebanner", "cross_banner",
                                            "videospot", "gamePortalAd", "spot", "nativespot",
                                            "templatespot", "cross_spot", "reward", "rewardsplash",
                                            "splash", "nativeSplash", "cross_float", "cross_exit",
                                            "many", "matrix", "single"};
    return names[static_cast<int>(value)];
}

// Consent is not checked here, so events can be recorded from the start and simply stay queued
// until Flash may send them.
void DataAnalytics::SendEvent(const std::string& eventName, const Json& dic)
{
    // The caller's members come first and keep their places; the stamp's follow or replace them.
    const base::FieldReader given(dic, "event");
    // Anything but a JSON object is replaced by an empty object, so the event still goes out with
    // its stamp alone.
    Json event = given.IsObject() ? dic : Json::object();
    DataStruct::AnalyticsEventStamp stamp;
    // The eventName argument is only a fallback: a member of that name already in dic takes
    // precedence over it.
    if (!given.Has("eventName"))
        stamp.eventName = eventName;
    stamp.dataTime = WallClock::LocalText(WallClock::DeviceNow(), "%Y-%m-%d %H:%M:%S");
    stamp.gameVersion = Sdk() ? Sdk()->GetGameVersion() : 0;
    DataStruct::WriteInto(stamp, event);
    _dataDicList.push_back(std::move(event));
    // With _sendCount at 1 each event is uploaded as soon as it is queued, once consent is given.
    // Before that Flash returns early and the list grows past the count, which is why the test is
    // "at least" and not "equal".
    if (static_cast<int>(_dataDicList.size()) >= _sendCount)
        Flash();
}

void DataAnalytics::Flash()
{
    // Consent is tested before anything is taken out, so a refused flush leaves the queue whole
    // for the next trigger.
    if (_dataDicList.empty() || !KVSDKManager::Instance().IsConsentGiven())
        return;
    Json batch = Json::array();
    for (Json& event : _dataDicList)
        batch.push_back(std::move(event));
    // The events were moved into the batch and hold nothing useful any more, so the list has to be
    // emptied before SendEvent appends again.
    _dataDicList.clear();
    HttpHeaders headers = StandardHeaders();
    // Only the batch upload carries this header; the other reports send the standard headers
    // without it.
    headers.Set("miniPlatform", Sdk() ? Sdk()->GetPlatform() : "");
    const HttpManager::BackgroundSends background; // its answer changes nothing the game keeps
    HttpManager::Instance().Post3(BATCH_PATH, batch.dump(),
                                  EnvelopeLogger("DataAnalytics.UpLoading.suc", "DataAnalytics.UpLoading.error ", BATCH_PATH),
                                  PathFailure("DataAnalytics.UpLoading.fail", BATCH_PATH), headers);
}

void DataAnalytics::GameStart(int level, const std::string& mode)
{
    // A new start gives the player a fresh set of revive numbers. The -1.0f passed to Track means
    // "no progress", so no device header is added.
    _reviveTimes = 0;
    KVSDKManager::Instance().SetLevel(level, mode);
    Track(level, mode, 0, -1.0f);
}

void DataAnalytics::GameWin(int level, const std::string& mode) { Track(level, mode, 1, -1.0f); }

void DataAnalytics::GameFail(int level, const std::string& mode, float progress) { Track(level, mode, 2, progress); }

// Revives are numbered through the type: the first, second and third after a GameStart are sent as
// 3, 4 and 5. A fourth is refused and logged with action = 6, so the types never run past 5.
void DataAnalytics::GameRevive(int level, const std::string& mode, float progress)
{
    if (_reviveTimes >= 3)
    {
        Debug::LogSDK("DataAnalytics.GameRevive.fail action = " + std::to_string(3 + _reviveTimes));
        return;
    }
    // The type is computed from the count before it goes up; the other order would send the first
    // revive as 4.
    Track(level, mode, 3 + _reviveTimes, progress);
    ++_reviveTimes;
}

// Shared path of the level reports. Type 0 is a start, 1 a win, 2 a fail and 3 to 5 are revives.
// Starts and results also move the _gameStartTime clock, while revives leave it alone and send
// time 0.
void DataAnalytics::Track(int level, const std::string& mode, int type, float progress)
{
    if (!Consented("SetLevelTrack"))
        return;
    // Both gates come before the clock is touched. A level started while either is closed records
    // no start time, so its result later ends in "game time error" unless another start got
    // through.
    if (!Sdk() || !Sdk()->LevelTrack())
    {
        Debug::LogSDK("DataAnalytics.SetLevelTrack.fail LevelTrack = false");
        return;
    }
    std::int64_t time = 0;
    if (type == 1 || type == 2)
    {
        // Zero means that no start is open. A result without a start, or a second result for the
        // same one, is logged and not sent.
        if (_gameStartTime == 0)
        {
            Debug::LogSDK("game time error");
            return;
        }
        // Milliseconds become whole seconds: 95400 ms is sent as 95. Less than a second, a
        // negative span after the device clock was set back, and a value above 2147483646 are all
        // sent as 0.
        time = (WallClock::DeviceMillis() - _gameStartTime) / 1000;
        if (time < 1 || time > 2147483646)
            time = 0;
        // Closes the level, so the next result needs a new GameStart.
        _gameStartTime = 0;
    }
    else if (type == 0)
    {
        _gameStartTime = WallClock::DeviceMillis();
    }
    HttpForm body{{"gameVersion", GameVersion()},
                  {"level", std::to_string(level)},
                  {"model", mode},
                  {"time", std::to_string(time)},
                  {"type", std::to_string(type)}};
    HttpHeaders headers = StandardHeaders();
    // The exact comparison works because -1.0f is handed through unchanged as a marker. Real
    // progress is a fraction turned into a whole percent, rounded down: 0.756 becomes 75.
    if (progress != -1.0f)
        headers.Set("device", DataStruct::RecordText(DataStruct::DeviceProgress{static_cast<int>(std::floor(progress * 100.0f))}));
    const HttpManager::BackgroundSends background; // its answer changes nothing the game keeps
    HttpManager::Instance().Post1(
        LEVEL_PATH, body, [](const std::string& text) { Debug::LogSDK("DataAnalytics.SetLevelTrack.suc = " + text); },
        [](const std::string& text) {
            Debug::LogSDK("DataAnalytics.SetLevelTrack.fail error = " + text + " (" + LEVEL_PATH + ")");
        },
        headers);
}

// Refuses when the SDK or its game config is absent, so reporting stays off until a config with
// korvel_reportFlag equal to 1 is there. Level, share, invitee and advert reports do not ask this.
bool DataAnalytics::CanReport() const
{
    if (!Sdk())
        return false;
    const auto config = Sdk()->GetGameConfig();
    return config && config->korvel_reportFlag == 1;
}

// The checks run from general to specific, and the first one that fails logs its reason and ends
// the call, so one refused report gives one line. The type sent is the eventType argument,
// whatever the record's own field held.
void DataAnalytics::ConsumeOutputEvent(ConsumeOutput consumeOutput, ConsumeOutputEventType eventType)
{
    if (!Consented("ConsumeOutputEvent"))
        return;
    if (!CanReport())
        return Debug::LogSDK("DataAnalytics.ConsumeOutputEvent.Can = false");
    if (!consumeOutput.content)
        return Debug::LogSDK("DataAnalytics.ConsumeOutputEvent.content = null");
    if (consumeOutput.action.empty() || consumeOutput.source.empty())
        return Debug::LogSDK("DataAnalytics.ConsumeOutputEvent.action = null or source = null");
    if (eventType == ConsumeOutputEventType::None)
        return Debug::LogSDK("DataAnalytics.ConsumeOutputEvent.eventType = None");
    consumeOutput.eventType = eventType;
    const StoragerManager& storager = KV::Storager();
    // Numbers travel as text because the form holds strings. The content list is written as JSON
    // text inside a single form field; an empty list passes the checks above, only an absent one
    // is refused. The login counters fall back to 0 when nothing is stored.
    HttpForm body{{"gameVersion", GameVersion()},
                  {"startDayNumber", std::to_string(storager.GetInt(storager.kv_login_days, 0))},
                  {"startNumber", std::to_string(storager.GetInt(storager.kv_login_times, 0))},
                  {"action", consumeOutput.action},
                  {"content", DataStruct::WriteList(*consumeOutput.content).dump()},
                  {"eventCode", consumeOutput.eventCode},
                  {"eventType", Name(eventType)},
                  {"level", std::to_string(consumeOutput.level)},
                  {"rank", std::to_string(consumeOutput.rank)},
                  {"source", consumeOutput.source},
                  {"status", std::to_string(consumeOutput.status)},
                  {"timeConsume", std::to_string(consumeOutput.timeConsume)}};
    HttpHeaders headers = StandardHeaders();
    // The pattern travels in the device header and not in the form; an empty one leaves the header
    // out.
    if (!consumeOutput.pattern.empty())
        headers.Set("device", DataStruct::RecordText(DataStruct::DevicePattern{consumeOutput.pattern}));
    const HttpManager::BackgroundSends background; // its answer changes nothing the game keeps
    HttpManager::Instance().Post1(
        CONSUME_PATH, body,
        EnvelopeLogger("DataAnalytics.ConsumeOutputEvent.suc", "DataAnalytics.ConsumeOutputEvent.error ", CONSUME_PATH),
        [](const std::string& text) {
            Debug::LogSDK("DataAnalytics.ConsumeOutputEvent.error " + text + " (" + CONSUME_PATH + ")");
        },
        headers);
}

void DataAnalytics::CustomEvent(const std::string& eventCode, const std::string& eventName, const std::string& type,
                                const std::string& action, const std::string& pattern)
{
    if (!CanReport())
        return Debug::LogSDK("DataAnalytics.ConsumeOutputEvent.Can = false");
    // This overload leaves type and action out of the form when they are empty, while the
    // CustomData overload sends all four fields even when blank.
    HttpForm body{{"eventCode", eventCode}, {"eventName", eventName}};
    if (!type.empty())
        body.Set("type", type);
    if (!action.empty())
        body.Set("action", action);
    PostCustom(std::move(body), pattern);
}

void DataAnalytics::CustomEvent(const CustomData& customData)
{
    if (!CanReport())
        return Debug::LogSDK("DataAnalytics.ConsumeOutputEvent.Can = false");
    PostCustom(HttpForm{{"action", customData.action},
                        {"eventCode", customData.eventCode},
                        {"eventName", customData.eventName},
                        {"type", customData.type}},
               customData.pattern);
}

// Common end of both CustomEvent overloads. Consent is checked here, after their CanReport test,
// so neither has to repeat it.
void DataAnalytics::PostCustom(HttpForm body, const std::string& pattern)
{
    if (!Consented("SendCustomEvent"))
        return;
    // A version already in the form is kept; otherwise the SDK's current one is filled in.
    if (!body.Find("gameVersion"))
        body.Set("gameVersion", GameVersion());
    HttpHeaders headers = StandardHeaders();
    if (!pattern.empty())
        headers.Set("device", DataStruct::RecordText(DataStruct::DevicePattern{pattern}));
    const HttpManager::BackgroundSends background; // its answer changes nothing the game keeps
    HttpManager::Instance().Post1(
        CUSTOM_PATH, body, EnvelopeLogger("DataAnalytics.SendCustomEvent.suc", "DataAnalytics.SendCustomEvent.error ", CUSTOM_PATH),
        PathFailure("DataAnalytics.SendCustomEvent.fail", CUSTOM_PATH), headers);
}

void DataAnalytics::ShareEvent(const std::string& location, const std::string& type, ShareAction action,
                               const std::string& combineShareId)
{
    if (!Consented("ShareEvent"))
        return;
    // The share report has no body: std::nullopt is posted and all the data goes in headers, added
    // on top of the standard ones.
    HttpHeaders headers = StandardHeaders();
    headers.Set("location", location);
    headers.Set("action", Name(action));
    headers.Set("type", type);
    if (!combineShareId.empty())
        headers.Set("combineShareId", combineShareId);
    const HttpManager::BackgroundSends background; // its answer changes nothing the game keeps
    HttpManager::Instance().Post1(
        SHARE_PATH, std::nullopt, [](const std::string&) { Debug::LogSDK("DataAnalytics.ShareEvent.suc"); },
        [](const std::string& text) {
            Debug::LogSDK("DataAnalytics.ShareEvent.error :" + text + " (" + SHARE_PATH + ")");
        },
        headers);
}

// Posts the caller's headers as they are. The standard headers are not merged in, so the caller
// has to supply everything the request needs.
void DataAnalytics::SaveInviteeData(const HttpHeaders& header)
{
    if (!Consented("SaveInviteeData"))
        return;
    const HttpManager::BackgroundSends background; // its answer changes nothing the game keeps
    HttpManager::Instance().Post1(
        INVITEE_PATH, std::nullopt, [](const std::string&) { Debug::LogSDK("DataAnalytics.SaveInviteeData.suc"); },
        [](const std::string& text) {
            Debug::LogSDK("DataAnalytics.SendInviteeData.error:" + text + " (" + INVITEE_PATH + ")");
        },
        header);
}

void DataAnalytics::SendAdEvent(AdEventAction action, AdEventType type, const std::string& advertId)
{
    if (!Consented("SendAdEvent"))
        return;
    const std::int64_t now = WallClock::DeviceMillis();
    HttpForm body{{"action", Name(action)}, {"clickLocation", ""}, {"location", ""},
                  {"advertId", advertId},   {"type", Name(type)},  {"clientTime", std::to_string(now)}};
    // Only the end of playback has a duration. It is the time since KVSDKManager's
    // StartShowRewardAdTime in milliseconds, so an advert shown 15.2 seconds ago gives "15200";
    // that moment has to be set when the advert opens.
    if (action == AdEventAction::playEnd)
    {
        const auto shown = KVSDKManager::Instance().StartShowRewardAdTime;
        const auto cost = std::chrono::duration_cast<std::chrono::milliseconds>(WallClock::DeviceNow() - shown);
        body.Set("eventCostTime", std::to_string(cost.count()));
    }
    const HttpManager::BackgroundSends background; // its answer changes nothing the game keeps
    HttpManager::Instance().Post1(
        AD_PATH, body, [](const std::string& text) { Debug::LogSDK("DataAnalytics.SendAdEvent.suc = " + text); },
        [](const std::string& text) {
            Debug::LogSDK("DataAnalytics.SendAdEvent.error = " + text + " (" + AD_PATH + ")");
        },
        StandardHeaders());
}

} // namespace KorvelSDK

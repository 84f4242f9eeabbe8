/*
 * Records tracking events, keeps them in the preferences across runs and posts them in signed
 * batches. SendEvent appends to _eventList; Flash moves the whole list into inFlight under a new
 * id and posts it. OnSent then deletes the batch or, for an answer that did not take it, hands
 * over to OnFailed, which puts the events back in the queue. Persist stores both containers after
 * each of these moves, so a batch with no answer yet is loaded again at the next start. Flushes
 * come from a timer, pause, quit, hide, consent and a full queue.
 */
#include "sdk/online/FerncrestBI.h"

#include <charconv>
#include <cstdlib>

#include <sys/utsname.h>
#include <unistd.h>

#include "base/JsonText.h"
#include "base/codec/Ecryption.h"
#include "base/codec/Ecryption.h"
#include "engine/core/Device.h"
#include "engine/core/Preferences.h"
#include "engine/core/Time.h"
#include "framework/core/FrameworkEvent.h"
#include "framework/core/http/HttpManager.h"
#include "framework/core/utility/Debug.h"
#include "framework/core/utility/WallClock.h"
#include "framework/ui/language/SystemLanguage.h"
#include "sdk/core/KV.h"
#include "sdk/core/KVSDKManager.h"
#include "sdk/core/SDKEvent.h"
#include "sdk/core/config/FerncrestBIConfig.h"
#include "sdk/core/records/BIEvent.h"
#include "sdk/core/records/RecordJson.h"
#include "sdk/core/records/TrackAnswer.h"
#include "sdk/core/records/TrackDocument.h"
#include "sdk/core/records/TrackEventKey.h"

namespace KorvelSDK
{
namespace
{
using KorvelFramework::FrameworkEvent;
using KorvelFramework::HttpHeaders;
using KorvelFramework::HttpManager;
using KorvelFramework::StringMap;
using KorvelFramework::Utility::Debug;
using KorvelFramework::Utility::WallClock;
using Json = nlohmann::ordered_json;

std::string DeviceName()
{
    char name[256] = {};
    // The buffer starts zeroed and one byte is held back, so the name stays terminated even if the
    // host name is cut to fit.
    if (gethostname(name, sizeof name - 1) != 0)
        return "";
    return name;
}

// The host's name of the device's language ("Chinese", "English", ...), as the service expects it.
std::string HostLanguageName(const std::string& code)
{
    using KorvelFramework::SystemLanguage;
    switch (KorvelFramework::SystemLanguageFromCode(code))
    {
    case SystemLanguage::Chinese: return "Chinese";
    case SystemLanguage::English: return "English";
    case SystemLanguage::French: return "French";
    case SystemLanguage::German: return "German";
    case SystemLanguage::Japanese: return "Japanese";
    case SystemLanguage::ChineseSimplified: return "ChineseSimplified";
    case SystemLanguage::ChineseTraditional: return "ChineseTraditional";
    default: return "Unknown";
    }
}

// The tracking endpoint as events name it (the app id is a deployment setting, left out).
constexpr const char* TRACK_PATH = "v1/track";

// A desktop has no mobile data: a request that was answered means the local network is up.
std::string NetworkType()
{
    // A negative status yields an empty text, so the event makes no claim about the network.
    const int status = KorvelFramework::HttpManager::Instance().LastWireStatus();
    if (status < 0)
        return "";
    return status == 0 ? "No network connection" : "Wi-Fi";
}

utsname Uname()
{
    // Zeroed first, so the fields read as empty strings if uname fails.
    utsname info{};
    uname(&info);
    return info;
}

std::string MemoryMb()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long size = sysconf(_SC_PAGESIZE);
    // sysconf reports failure as -1, which is sent as "0".
    if (pages <= 0 || size <= 0)
        return "0";
    // Widened before multiplying, so the product does not overflow where long has 32 bits. 4194304
    // pages of 4096 bytes give 16384.
    return std::to_string(static_cast<long long>(pages) * size / (1024 * 1024));
}

bool HoldsInstall(const std::vector<Json>& events)
{
    for (const Json& event : events)
    {
        DataStruct::TrackEventKey key;
        // The action has to be a text equal to "$install"; an event whose key cannot be read
        // counts as no install.
        if (DataStruct::ReadRecord(event, key) && key.action.kind == DataStruct::FormText::Text && key.action.text == "$install")
            return true;
    }
    return false;
}

/// The tracking service's answer took the batch: an object whose code, if it has one, is a whole
/// number below 400.
bool Taken(const std::string& text)
{
    DataStruct::TrackAnswer answer;
    if (!DataStruct::ReadRecord(base::JsonText::ParseOrDiscarded(text), answer))
        return false;
    // Has to come before the number is parsed, because an absent code has no digits and would fail
    // below.
    if (answer.code.kind == DataStruct::FormText::Absent)
        return true;
    std::int64_t code = 0;
    const char* end = answer.code.text.data() + answer.code.text.size();
    const auto [stop, problem] = std::from_chars(answer.code.text.data(), end, code);
    // The whole text must be consumed as an integer: 200 is taken, while 400, 200.5 and the quoted
    // text "200" are not.
    return answer.code.kind == DataStruct::FormText::Number && problem == std::errc() && stop == end && code < 400;
}
} // namespace

FerncrestBI& FerncrestBI::Instance()
{
    if (!instance)
        instance.reset(new FerncrestBI());
    return *instance;
}

void FerncrestBI::Shutdown() { instance.reset(); }

FerncrestBI::FerncrestBI()
{
    // Events kept by an earlier run are loaded before anything new is tracked. They stand first in
    // the queue, and TrackInstall can see an install event that is still waiting.
    Load();
}

// Answers can arrive after this object is gone. Their callbacks hold a weak pointer to this flag
// and do nothing once it is false or released.
FerncrestBI::~FerncrestBI() { *alive = false; }

void FerncrestBI::Init()
{
    // Dropping the old subscriptions first keeps a repeated Init from flushing twice for the same
    // event.
    subscriptions.clear();
    subscriptions.emplace_back(FrameworkEvent::HostApplicationQuit, [this] { Flash(); });
    subscriptions.emplace_back(FrameworkEvent::HostApplicationPause, [this](bool paused) {
        if (paused)
            Flash();
    });
    subscriptions.emplace_back(FrameworkEvent::HostUpdate, [this] { Tick(); });
    subscriptions.emplace_back(SDKEvent::WeChatHide, [this] { Flash(); });
    subscriptions.emplace_back(KVSDKManager::Instance().consentGiven, [this] { Flash(); });
    TrackInstall(1, 1);
}

void FerncrestBI::InitOnSdkStart()
{
    // A later start-up of the same session (there is none in the game) tracks nothing twice.
    started = engine::Subscription(SDKEvent::InitComplete, [this] {
        if (initialised)
            return;
        initialised = true;
        Init();
    });
}

void FerncrestBI::Tick()
{
    // Unscaled time keeps the uploads going while the game's time scale is slowed or stopped. The
    // counter restarts at zero whether or not Flash finds something to send.
    _curTime += engine::Time::UnscaledDeltaTime();
    if (_curTime < static_cast<float>(_reportInterval))
        return;
    _curTime = 0.0f;
    Flash();
}

std::string FerncrestBI::TimeZoneText(int offsetSeconds)
{
    // Whole hours with a sign and at least two digits: 28800 gives "+08" and -18000 gives "-05".
    // The division cuts minutes, so 19800 gives "+05".
    const int hours = offsetSeconds / 3600;
    const std::string digits = std::to_string(std::abs(hours));
    return std::string(hours < 0 ? "-" : "+") + (digits.size() < 2 ? "0" : "") + digits;
}

std::string FerncrestBI::Sign(const std::string& body, const std::string& key)
{
    // The hash covers the body followed by the key, so it matches only if the posted body is byte
    // for byte the string given here.
    return KorvelFramework::Utility::Ecryption::MD5HashString(body + key);
}

void FerncrestBI::TrackInstall(int level, int episode)
{
    // Once accepted it is never sent again; until then one copy waits in the kept queue.
    if (engine::Preferences::GetInt(INSTALL_KEY, 0) == 1)
        return;
    // A batch on its way has already left _eventList, so both places are searched; looking at the
    // queue alone could add a second install event during a send.
    bool waiting = HoldsInstall(_eventList);
    for (const auto& [id, batch] : inFlight)
        waiting = waiting || HoldsInstall(batch);
    // The event already exists, so only another attempt to send it is made.
    if (waiting)
        return Flash();
    const utsname info = Uname();
    StringMap props{{"$device_name", DeviceName()},
                    {"$device_model", info.machine},
                    {"$cpu_type", info.machine},
                    {"$memory", MemoryMb()},
                    {"$gpu_name", engine::Device::GpuName()},
                    {"$gpu_memory", "0"}, // the drawing API does not tell it: 0 is "unknown"
                    {"$gpu_type", "OpenGLES3"},
                    {"$gpu_version", engine::Device::GpuVersion()},
                    {"$screen_width", std::to_string(engine::Device::ScreenWidth())},
                    {"$screen_height", std::to_string(engine::Device::ScreenHeight())}};
    SendEvent("$install", props, level, episode);
    Flash();
}

void FerncrestBI::TrackLogin(const std::string& systemLanguage, int level, int episode)
{
    const utsname info = Uname();
    StringMap props{{"$os", "Linux"},
                    {"$os_version", std::string(info.sysname) + " " + info.release},
                    {"$language", systemLanguage},
                    {"$sys_language", HostLanguageName(engine::Device::SystemLanguage())}};
    SendEvent("$login", props, level, episode);
    Flash();
}

bool FerncrestBI::TrackPay(double payAmount, const std::string& orderId,
                           const std::vector<std::pair<std::string, std::string>>& dict)
{
    // Written through JSON to get the shortest decimal text: 4.99 becomes "4.99", where
    // std::to_string would give "4.990000".
    Json amount = payAmount;
    StringMap props{{"payAmount", amount.dump()}, {"orderId", orderId}};
    for (const auto& [key, value] : dict)
    {
        // This also catches an extra property named payAmount or orderId, since both are already
        // in the map. Nothing has been queued at this point, so a refused payment leaves no
        // partial event.
        if (props.Find(key))
        {
            Debug::LogError("FerncrestBI.TrackPay: the property \"" + key + "\" is given twice");
            return false;
        }
        props.Set(key, value);
    }
    // -1 for level and episode leaves both members out of the event. The true returned below means
    // the payment was queued, not that the service accepted it.
    SendEvent("$pay", props, -1, -1);
    Flash();
    return true;
}

void FerncrestBI::SendEvent(const std::string& action, const StringMap& props, int level, int episode)
{
    // The sequence number sent wraps after 999999 back to 0, while _seq itself goes on counting.
    DataStruct::BIEvent event{action, WallClock::DeviceMillis(), _seq % 1000000, NetworkType(),
                              KVSDKManager::Instance().AppVersion()};
    ++_seq;
    if (!props.Empty())
        event.props = DataStruct::RecordMap(props.begin(), props.end());
    if (level != -1)
        event.level = level;
    if (episode != -1)
        event.episode = episode;
    _eventList.push_back(DataStruct::WriteRecord(event));
    // The order matters: the queue is trimmed before it is stored, and stored before any send, so
    // the event is already saved if the process ends during the upload.
    Cap();
    Persist();
    if (_eventList.size() >= static_cast<std::size_t>(_maxDataCount))
        Flash();
}

void FerncrestBI::Flash()
{
    // Events made before the privacy consent wait in the kept queue; they leave when it is given.
    if (_eventList.empty() || !KVSDKManager::Instance().IsConsentGiven())
        return;
    // Without key or address the events stay queued, and the log line is written only once,
    // because the timer would otherwise repeat it at every interval.
    if (FerncrestBIConfig::APPKey.empty() || FerncrestBIConfig::APIURL.empty())
    {
        if (!warnedNoKey)
            Debug::Log("FerncrestBI.Send: the tracking service is not configured; " +
                       std::to_string(_eventList.size()) + " events wait");
        warnedNoKey = true;
        return;
    }
    const std::uint64_t id = nextBatch++;
    // The id is new, so this creates an empty batch, and the swap leaves _eventList empty. Events
    // made while the request runs go into the next batch.
    std::vector<Json>& batch = inFlight[id];
    batch.swap(_eventList);
    Persist();

    const std::string body = DataStruct::RecordText(DataStruct::TrackDocument{
        DataStruct::FormText::Of(KV::SDK() ? KV::SDK()->GetOpenId() : ""), DataStruct::FormText::Of(DeviceName()),
        DataStruct::FormText::Of(TimeZoneText(static_cast<int>(WallClock::UtcOffsetSeconds(WallClock::DeviceNow())))), batch});
    // The signature is taken from the same body string that is posted; writing the document a
    // second time for the post would risk a mismatch.
    HttpHeaders headers{{"Content-Type", "application/json"}, {"sign", Sign(body, FerncrestBIConfig::APPKey)}};
    std::weak_ptr<bool> living = alive;
    const HttpManager::BackgroundSends background; // its answer changes nothing the game keeps
    HttpManager::Instance().Post4(
        FerncrestBIConfig::APIURL + "/v1/track/" + FerncrestBIConfig::APPID, body,
        [this, living, id](const std::string& text) {
            // The flag is checked before this is touched. The id, not a reference to the batch, is
            // captured, so an answer for a batch no longer in flight is simply not found.
            if (living.lock() && *living.lock())
                OnSent(id, text);
        },
        [this, living, id](const std::string& text) {
            if (!living.lock() || !*living.lock())
                return;
            KVSDKManager::Instance().ReportUploadRejected(TRACK_PATH, text);
            OnFailed(id);
        },
        headers, 5);
}

void FerncrestBI::OnSent(std::uint64_t id, const std::string& text)
{
    // The service answers a JSON object; garbage, or an object with an error code, did not take the batch.
    if (!Taken(text))
    {
        KVSDKManager::Instance().ReportUploadRejected(TRACK_PATH, text);
        return OnFailed(id);
    }
    Debug::Log("FerncrestBI.Send.suc " + text);
    const auto it = inFlight.find(id);
    if (it == inFlight.end())
        return;
    // The install mark is set only when the service took the batch holding it. Persist below ends
    // by saving the preferences, so the mark and the shortened queue are stored together.
    if (HoldsInstall(it->second))
        engine::Preferences::SetInt(INSTALL_KEY, 1);
    inFlight.erase(it);
    Persist();
}

void FerncrestBI::OnFailed(std::uint64_t id)
{
    const auto it = inFlight.find(id);
    if (it == inFlight.end())
        return;
    // Returned events go behind those queued meanwhile. No new request is made here; they wait for
    // the next flush.
    for (Json& event : it->second)
        _eventList.push_back(std::move(event));
    // Erased before Cap and Persist, which both go through inFlight and would otherwise count and
    // store the same events twice.
    inFlight.erase(it);
    Debug::Log("FerncrestBI.Send.fail: " + std::to_string(_eventList.size()) + " events wait for the next send");
    Cap();
    Persist();
}

// Batches in flight count towards the limit but are not trimmed, since their answers are still
// due. With MaxKept at 100, 60 in flight and 45 queued, 5 events leave the front of the queue;
// with 110 in flight and 3 queued, only those 3 can go.
void FerncrestBI::Cap()
{
    std::size_t kept = _eventList.size();
    for (const auto& [id, batch] : inFlight)
        kept += batch.size();
    if (kept <= MaxKept)
        return;
    const std::size_t drop = std::min(kept - MaxKept, _eventList.size());
    _eventList.erase(_eventList.begin(), _eventList.begin() + static_cast<std::ptrdiff_t>(drop));
    Debug::Log("FerncrestBI: the queue is full; " + std::to_string(drop) + " oldest events dropped");
}

// Writes the complete list each time, in-flight events first and then the queue. A batch cut off
// before its answer is therefore sent again in the next run, even if the service had already taken
// it.
void FerncrestBI::Persist()
{
    std::vector<Json> kept;
    for (const auto& [id, batch] : inFlight)
        kept.insert(kept.end(), batch.begin(), batch.end());
    kept.insert(kept.end(), _eventList.begin(), _eventList.end());
    engine::Preferences::SetString(QUEUE_KEY, DataStruct::WriteList(kept).dump());
    engine::Preferences::Save();
}

void FerncrestBI::Load()
{
    const std::string text = engine::Preferences::GetString(QUEUE_KEY);
    if (text.empty())
        return;
    std::vector<Json> kept;
    const base::Result<Json> parsed = base::JsonText::Parse(text);
    // Text that is not a readable list gives up all the kept events, and tracking goes on with an
    // empty queue.
    if (!parsed || !DataStruct::ReadList(*parsed.value, kept))
    {
        Debug::Log("FerncrestBI: the kept events could not be read (" + parsed.error + "); they are dropped");
        return;
    }
    // Entries that do not read as a dictionary are skipped one by one, so a single bad entry does
    // not cost the rest.
    for (Json& event : kept)
        if (DataStruct::RecordDictionary<Json> members; DataStruct::ReadDictionary(event, members))
            _eventList.push_back(std::move(event));
    // Applies the limit to what was stored as well; nothing is in flight yet, so only the queue
    // counts.
    Cap();
}

} // namespace KorvelSDK

/*
 * Collects preference writes in a pool, uploads them in batches and writes a newer server archive
 * back into the preferences. A write goes through Add into _categorys and its stored mirror; Send
 * checks its gates, moves the pool into inFlight and hands it to UpLoading, whose answer ends in
 * Accept or PutBack. For a download, Download picks the transport, Restore writes the entries, and
 * Restored moves the local version on and clears the flags that Behind reads. While Behind is
 * true, Send tries a download instead of an upload. Init connects the timer and host events that
 * trigger Send.
 */
#include "sdk/online/ArchivesManager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

#include "base/JsonText.h"
#include "base/codec/Base64.h"
#include "base/codec/Ecryption.h"
#include "base/codec/Ecryption.h"
#include "engine/core/Preferences.h"
#include "engine/core/Time.h"
#include "framework/core/FrameworkConfig.h"
#include "framework/core/FrameworkEvent.h"
#include "framework/core/http/HttpManager.h"
#include "framework/core/utility/Debug.h"
#include "sdk/core/FormBody.h"
#include "sdk/core/IsoTime.h"
#include "sdk/core/KV.h"
#include "sdk/core/KVSDKManager.h"
#include "sdk/core/SDKConfig.h"
#include "sdk/core/SDKEvent.h"
#include "sdk/core/StoragerManager.h"
#include "sdk/core/records/ArchiveVersion.h"
#include "sdk/core/records/ArchivesData.h"
#include "sdk/core/records/GetArchivesResponse.h"
#include "sdk/core/records/RecordJson.h"
#include "sdk/core/records/RootData.h"
#include "sdk/core/records/SaveArchivesForm.h"

namespace KorvelSDK
{
namespace
{
using KorvelFramework::FrameworkConfig;
using KorvelFramework::FrameworkEvent;
using KorvelFramework::HttpManager;
using KorvelFramework::Utility::Debug;
using KorvelFramework::Utility::Ecryption;
using Json = nlohmann::ordered_json;
using DataStruct::ArchivesData;
using DataStruct::ArchiveVersion;
using DataStruct::RootData;

/// Keys the archive never restores: the pool and the version describe this device's archive state.
bool IsOwnKey(const std::string& key)
{
    return key == ArchivesManager::CACHE_KEY || key == ArchivesManager::VERSION_KEY;
}

// The caller decides what a device without a stored version counts as. Comparisons with the server
// pass 0, so an online version of 1 or more is newer; an upload passes 1 and so names version 1
// the first time.
int LocalVersion(int absent) { return engine::Preferences::GetInt(ArchivesManager::VERSION_KEY, absent); }

/// The version after `version`, kept within the range both sides agree on.
int NextVersion(std::int64_t version) { return static_cast<int>(std::min<std::int64_t>(version + 1, ArchiveVersion::MAX)); }

/// The archive's own version of a download, or -1 without one.
std::int64_t ArchiveVersionOf(const DataStruct::ArchivesData& data)
{
    // A missing or out-of-range version becomes -1, which loses the std::max in Restored because
    // OnlineVersion is at least 0.
    return data.archivesVersion && ArchiveVersion::InRange(*data.archivesVersion) ? *data.archivesVersion : -1;
}

/// A local version that is not a version (not a whole number, negative, above the range) would stop
/// every upload for good; it is put back to 0, which the next download or upload moves on.
void RepairLocalVersion()
{
    // Without a stored version nothing is written, so the defaults passed to LocalVersion stay in
    // force.
    if (!engine::Preferences::HasKey(ArchivesManager::VERSION_KEY))
        return;
    const int stored = LocalVersion(-1);
    const bool whole = stored != -1 || LocalVersion(0) == 0;
    if (whole && ArchiveVersion::InRange(stored))
        return;
    const std::string shown = whole ? std::to_string(stored) : "\"" + engine::Preferences::GetString(ArchivesManager::VERSION_KEY) + "\"";
    Debug::LogSDK(std::string("ArchivesManager.Init: the local archive version ") + shown + " is not within 0.." +
                  std::to_string(ArchiveVersion::MAX) + "; repaired to 0");
    engine::Preferences::SetInt(ArchivesManager::VERSION_KEY, 0);
}
} // namespace

void ArchivesManager::Install()
{
    // The factory only constructs the manager; the mirror is not read and no event is connected
    // until Init runs.
    IArchivesManager::SetFactory([] { return std::make_unique<ArchivesManager>(); });
}

ArchivesManager::ArchivesManager() = default;
ArchivesManager::~ArchivesManager() = default;

void ArchivesManager::Init()
{
    // The list is emptied first so that a repeated Init ends with one subscription per event, not
    // two.
    subscriptions.clear();
    subscriptions.emplace_back(FrameworkEvent::HostUpdate, [this] { Tick(); });
    // The event also reports the end of a pause; only its start uploads, as the process may not
    // come back from it.
    subscriptions.emplace_back(FrameworkEvent::HostApplicationPause, [this](bool paused) {
        if (paused)
            Send();
    });
    subscriptions.emplace_back(FrameworkEvent::HostApplicationQuit, [this] { Send(); });
    subscriptions.emplace_back(SDKEvent::WeChatHide, [this] { Send(); });
    RepairLocalVersion();
    LoadMirror();
    Debug::LogSDK("ArchivesManager.Init");
}

void ArchivesManager::LoadMirror()
{
    const std::string text = engine::Preferences::GetString(_cacheKey);
    if (text.empty())
        return;
    DataStruct::RecordDictionary<Json> entries;
    const base::Result<Json> pool = base::JsonText::Parse(text);
    if (!pool || !DataStruct::ReadDictionary(*pool.value, entries))
    {
        Debug::LogSDK("ArchivesManager.Init: the pending writes could not be read (" + pool.error + "); kept as they are");
        return;
    }
    for (const auto& [key, entry] : entries)
    {
        // A key already in the pool keeps its value, because what is in memory is at least as new
        // as the stored mirror. An entry that Category::Read refuses is left out without giving up
        // the others.
        Category category;
        if (Category::Read(entry, category) && !_categorys.contains(key))
            _categorys[key] = std::move(category);
    }
}

std::string ArchivesManager::MirrorText() const
{
    // Unanswered batches stand under the pool: a newer pending write of the same key wins.
    DataStruct::RecordDictionary<Category> mirror(_categorys.begin(), _categorys.end());
    // With coins=7 in the pool and a batch holding coins=5 and level=2, the mirror becomes coins=7
    // and level=2. PutBack merges by the same rule, so a restart and a failed upload lead to the
    // same pool.
    for (const auto& [id, batch] : inFlight)
        for (const auto& [key, category] : batch)
            if (!DataStruct::FindInMap(mirror, key))
                mirror.emplace_back(key, category);
    // An empty mirror is stored as empty text, which LoadMirror takes as nothing to load.
    return mirror.empty() ? std::string() : DataStruct::WriteDictionary(mirror).dump();
}

// Rewrites the whole mirror in the preferences. Waiting for the disk is left to Send, which calls
// SaveAndWait once per batch.
void ArchivesManager::SaveMirror() { engine::Preferences::SetString(_cacheKey, MirrorText()); }

void ArchivesManager::Add(const std::string& key, KeyType type, Json value)
{
    // The latest write decides the type too: a key that changed type restores as what it is now.
    _categorys[key] = Category{type, key, std::move(value)};
    // The mirror is written before Send is tried, since Send can return early and leave the write
    // waiting in the pool.
    SaveMirror();
    // The size counts distinct keys, so a hundred writes of one key do not reach the limit. With
    // >= instead of ==, a pool that Send had to leave in place tries again at each further write.
    if (_categorys.size() >= MaxPool)
        Send();
}

// The type is kept next to the value so that Restore can later pick the matching Preferences
// setter.
void ArchivesManager::SetInt(const std::string& key, int val) { Add(key, Int, val); }
void ArchivesManager::SetFloat(const std::string& key, float val) { Add(key, Float, val); }
void ArchivesManager::SetString(const std::string& key, const std::string& val) { Add(key, String, val); }

void ArchivesManager::DeleteKey(const std::string& key)
{
    // Drops the waiting write of the key; the mirror is rewritten only when there was one to drop.
    if (_categorys.erase(key) > 0)
        SaveMirror();
}

void ArchivesManager::Flash() { Send(); }

void ArchivesManager::Tick()
{
    // Time with archiving switched off does not count towards the next timed upload.
    KVSDKBase* sdk = KV::SDK();
    if (!sdk || !sdk->IsArchive())
        return;
    // Unscaled time keeps the uploads going while the game's time scale is slowed or set to 0.
    _curTimer += engine::Time::UnscaledDeltaTime();
    if (_curTimer >= static_cast<float>(SDKConfig::ArchivesMaxTime))
        Send();
}

bool ArchivesManager::OnlyTimestamp() const
{
    // Accept writes this stamp through the storage manager, which forwards it into the pool under
    // its stored key. Without this check each accepted upload would leave a write that causes the
    // next upload, without end. The stamp goes up together with the next real write.
    return _categorys.size() == 1 && _categorys.begin()->first == StoragerManager::StoredKey(LAST_TIME_KEY);
}

void ArchivesManager::Send()
{
    KVSDKBase* sdk = KV::SDK();
    if (!sdk || !sdk->IsArchive())
    {
        Debug::LogSDK("ArchivesManager.Send.IsArchive = false");
        return;
    }
    // Reset before the remaining checks, so that a Send which finds nothing to do, or cannot
    // upload yet, waits a full interval instead of being repeated by Tick every frame.
    _curTimer = 0.0f;
    if (_categorys.empty() || OnlyTimestamp())
        return;
    if (!sdk->GetLoginData())
    {
        // The writes wait in the pool for a run with login data.
        Debug::LogSDK("ArchivesManager.UpLoading.loginData = null");
        return;
    }
    const int channel = SDKConfig::ArchivesChannel;
    // The channel is checked while the writes are still in the pool, so an unsupported one leaves
    // them there and in the mirror.
    if (channel != 1 && channel != 2)
    {
        Debug::LogSDK("ArchivesManager.Send: ArchivesChannel " + std::to_string(channel) + " uploads nothing");
        return;
    }
    if (!inFlight.empty())
    {
        // One batch at a time: a second one would name the same version, which the first moves on.
        sendWhenAnswered = true;
        return;
    }
    // Checked after the in-flight test, because Resync does nothing while a batch is unanswered.
    if (Behind())
    {
        // Uploading now would lay this device's older state over the newer archive: download it first.
        Resync();
        return;
    }
    const std::uint64_t id = nextBatch++;
    inFlight[id] = std::move(_categorys);
    // A moved-from map may hold anything valid; clearing it makes sure the pool starts empty and
    // no write is sent twice.
    _categorys.clear();
    SaveMirror();
    // The batch stays in the mirror until the server accepts it; a kill while it is on the way must
    // find it on disk, so the mirror is written and synced before the request leaves (one bounded
    // wait per upload, not per frame).
    engine::Preferences::SaveAndWait();
    UpLoading(id, channel);
}

int ArchivesManager::OnlineVersion() const
{
    // The version comes from the login record, which nothing in this class updates after an upload
    // or a download. No login data and a negative version both count as 0, meaning no archive to
    // fetch.
    KVSDKBase* sdk = KV::SDK();
    if (!sdk || !sdk->GetLoginData())
        return 0;
    return std::max(sdk->GetLoginData()->archivesVersion, 0);
}

bool ArchivesManager::Behind() const
{
    // With local version 3 and online version 5 the device is behind; with 5 and 5 it is not. Once
    // a download has succeeded the login record no longer counts, and only a refused upload or a
    // forced download can make this true again.
    return conflict || (forced && OnlineVersion() > 0) || (!downloaded && LocalVersion(0) < OnlineVersion());
}

void ArchivesManager::Resync()
{
    // Does nothing while a download runs or a batch is unanswered. The flags behind the request
    // stay set, so a later Send comes back here.
    if (downloading || !inFlight.empty())
        return;
    Debug::LogSDK("ArchivesManager.Send: the archive on the server is newer (LocalVersion:" +
                  std::to_string(LocalVersion(0)) + " OnlineVersion:" + std::to_string(OnlineVersion()) +
                  "); downloading it before uploading");
    // The callback only logs. On failure conflict and forced are untouched, so the next trigger
    // tries again; on success the `late` argument makes Download call Send.
    Download([](int status, const std::string& message) {
        if (status != SUCCESS)
            Debug::LogSDK("ArchivesManager.Resync.fail " + message);
    },
             true);
}

void ArchivesManager::UpLoading(std::uint64_t batchId, int channel)
{
    KVSDKBase& sdk = *KV::SDK();
    // Needs a batch already placed in inFlight and an SDK that exists; Send ensures both. The
    // default of 1 must match the one in OnUploadAnswer: a first upload names 1, and its
    // acceptance stores 2.
    const int ver = LocalVersion(1);
    Debug::LogSDK("ArchivesManager.UpLoading.LocalVersion:" + std::to_string(ver) +
                  " OnlineVersion:" + std::to_string(OnlineVersion()));
    DataStruct::RecordMap batch;
    for (const auto& [key, category] : inFlight[batchId])
        batch.emplace_back(key, category.Text());
    const std::string gameVersion = std::to_string(sdk.GetGameVersion());
    // The answer can arrive after this manager is destroyed. The handlers test this token before
    // they touch `this`; `alive` expires together with the instance.
    std::weak_ptr<bool> living = alive;
    const std::string path = channel == 1 ? "mini/archives/saveArchives" : "mini/archives/mongoSaveArchives";
    auto answered = [this, living, batchId, channel, path](const std::string& text) {
        if (!living.expired())
            OnUploadAnswer(batchId, text, channel == 1 ? "ArchivesManager.UpLoading.error." : "ArchivesManager.UpLoading.error2.",
                           path);
    };
    // A failed request leaves the local version alone and returns the batch to the pool, so the
    // next trigger sends it again with newer writes merged in.
    auto failed = [this, living, batchId, channel, path](const std::string& text) {
        if (living.expired())
            return;
        if (channel == 2)
            Debug::LogSDK("ArchivesManager.UpLoading.error1." + text);
        KVSDKManager::Instance().ReportUploadRejected(path, text);
        PutBack(batchId);
    };
    // Channel 1 posts a form with both versions as fields and the batch as Base64 text. Channel 2
    // posts the compressed bytes alone, so there the two versions travel as headers.
    if (channel == 1)
    {
        using DataStruct::FormText;
        const DataStruct::SaveArchivesForm body{FormText::Of(std::to_string(ver)), FormText::Of(gameVersion),
                                                FormText::Of(Ecryption::Base64Encrypt(DataStruct::WriteDictionary(batch).dump()))};
        HttpManager::Instance().Post1(path, FormBody(body), answered, failed, sdk.GetHttpHeader());
        return;
    }
    KorvelFramework::HttpHeaders headers = sdk.GetHttpHeader();
    headers.Set("Content-Type", "application/octet-stream");
    headers.Set("archivesVersion", std::to_string(ver));
    headers.Set("gameVersion", gameVersion);
    HttpManager::Instance().Post5(path, Ecryption::GzipEncryptByte(DataStruct::WriteDictionary(batch).dump()), answered, failed, headers);
}

void ArchivesManager::OnUploadAnswer(std::uint64_t batchId, const std::string& text, const char* parseError,
                                     const std::string& path)
{
    // The code inside the answer decides, not the fact that an answer came. CONFLICT leads to a
    // download, 200 to Accept, and any other or unreadable code puts the batch back.
    const base::Result<int> read = RootData::CodeOf(text);
    const std::optional<int> code = read.value;
    if (!code)
        Debug::Log(parseError + read.error);
    if (code && *code == ArchiveVersion::CONFLICT)
    {
        Debug::LogSDK("ArchivesManager.UpLoading.conflict: " + std::string(ArchiveVersion::CONFLICT_MESSAGE) +
                      "; downloading it");
        // The batch has to leave inFlight first, or Resync would return at once. The first refusal
        // counts 1 and downloads; if the upload after that is refused too, the count is 2 and only
        // `conflict` stays set, so the next Send starts the download. An accepted upload resets
        // the count.
        PutBack(batchId);
        conflict = true;
        // A server that still refuses right after a download is retried at the next trigger only.
        if (++conflictsInRow == 1)
            Resync();
        return;
    }
    if (!code || *code != 200)
    {
        KVSDKManager::Instance().ReportUploadRejected(path, text);
        PutBack(batchId);
        return;
    }
    Accept(batchId, LocalVersion(1));
}

void ArchivesManager::Accept(std::uint64_t batchId, int version)
{
    // The batch is removed before SaveMirror, so the accepted writes leave the mirror and are not
    // loaded again at the next start.
    inFlight.erase(batchId);
    conflictsInRow = 0;
    engine::Preferences::SetInt(VERSION_KEY, NextVersion(version));
    SaveMirror();
    // This write comes back into Add and may itself trigger Send when it fills the pool. By now
    // the batch is gone and the version has moved on, so such an upload names the new version.
    StoragerManager::Instance().SetString(LAST_TIME_KEY, IsoTime::Format(KVSDKManager::Instance().Now()));
    if (sendWhenAnswered)
    {
        // Cleared before the call so that one waiting request leads to one upload.
        sendWhenAnswered = false;
        Send();
    }
}

void ArchivesManager::PutBack(std::uint64_t batchId)
{
    const auto found = inFlight.find(batchId);
    if (found == inFlight.end())
        return;
    // A key written again while the batch was on its way keeps the newer pool value; only the
    // missing keys return.
    for (auto& [key, category] : found->second)
        if (!_categorys.contains(key))
            _categorys[key] = std::move(category);
    inFlight.erase(found);
    // A Send that waited for this answer is dropped too. Retrying at once would repeat the failure
    // without a pause, so the merged pool waits for the next trigger.
    sendWhenAnswered = false;
    SaveMirror();
}

void ArchivesManager::GetOnlineData(std::function<void(int status, const std::string& message)> callback)
{
    // The wrapper accepts an empty callback, so the paths below can answer without testing it.
    auto answer = [callback](int status, const std::string& message) {
        if (callback)
            callback(status, message);
    };
    const int local = LocalVersion(0);
    KVSDKBase* sdk = KV::SDK();
    if (!sdk || !sdk->GetLoginData())
    {
        answer(FAIL, "未获取到在线数据");
        return;
    }
    const int online = OnlineVersion();
    Debug::LogSDK("ArchivesManager.GetOnlineData.LocalVersion:" + std::to_string(local) +
                  " OnlineVersion:" + std::to_string(online));
    // A forced download needs an archive on the server; without one there is nothing to restore.
    forced = forced && online > 0;
    // Local 5 and online 5 end here, while local 3 and online 5 go on to the download. A forced
    // download passes even with equal versions.
    if (local >= online && !forced)
    {
        answer(FAIL, "不需要读档");
        return;
    }
    // Not `late`: a success raises ArchiveDownloaded but does not send the pool; the usual
    // triggers do that.
    Download(answer, false);
}

void ArchivesManager::ForceDownload()
{
    // Set first because Behind reads it below. Before initialization is complete the flag simply
    // waits, and GetOnlineData takes it into account.
    forced = true;
    KVSDKBase* sdk = KV::SDK();
    // Past the start-up download, the forced one runs now.
    if (sdk && sdk->GetLoginData() && KVSDKManager::Instance().IsInitComplete() && Behind())
        Resync();
}

void ArchivesManager::Download(std::function<void(int, const std::string&)> callback, bool late)
{
    const int channel = SDKConfig::ArchivesChannel;
    // Refused before `downloading` is set; otherwise no answer would clear the flag and Resync
    // would stay blocked.
    if (channel != 1 && channel != 2)
    {
        callback(FAIL, "ArchivesChannel " + std::to_string(channel));
        return;
    }
    downloading = true;
    std::weak_ptr<bool> living = alive;
    // Both transports report through this one closure. The flag is cleared before the callback
    // runs, so the callback already sees the download as finished.
    auto done = [this, living, callback, late](int status, const std::string& message) {
        if (!living.expired())
            downloading = false;
        callback(status, message);
        // The token is tested a second time because the callback may have destroyed the manager.
        if (status != SUCCESS || living.expired())
            return;
        // Listeners run before Send, so progress they merge and write back joins the upload that
        // follows.
        SDKEvent::ArchiveDownloaded.Invoke();
        if (late)
            Send();
    };
    if (channel == 1)
        DownloadText(done);
    else
        DownloadGzip(done);
}

void ArchivesManager::Restored(std::int64_t archiveVersion)
{
    // The higher of the two versions counts: online 5 and archive 7 store 8, and without an
    // archive version online 5 stores 6. Called only after Restore succeeded, so a failed download
    // leaves the device behind and due for another try.
    engine::Preferences::SetInt(VERSION_KEY, NextVersion(std::max<std::int64_t>(OnlineVersion(), archiveVersion)));
    downloaded = true;
    conflict = false;
    forced = false;
}

void ArchivesManager::DownloadText(std::function<void(int, const std::string&)> callback)
{
    // The SDK is not tested here; the paths into Download have found it present with login data.
    KVSDKBase& sdk = *KV::SDK();
    std::weak_ptr<bool> living = alive;
    const std::string path = "mini/archives/getArchivesCategory?gameVersion=" + std::to_string(sdk.GetGameVersion());
    HttpManager::Instance().Get1(
        path,
        [this, living, callback](const std::string& text) {
            // The callback still runs when the manager is gone, so the caller gets its answer; the
            // closure from Download checks the token itself.
            if (living.expired())
                return callback(FAIL, "ArchivesManager is gone");
            const base::Result<int> code = RootData::CodeOf(text);
            if (!code)
                return callback(FAIL, code.error);
            if (*code.value != RootData::SUCCESS)
                return callback(FAIL, text);
            DataStruct::GetArchivesResponse answer;
            if (const base::Result<> read = DataStruct::ParseRecord(text, answer); !read)
                return callback(FAIL, read.error);
            if (!answer.data || answer.data->archivesContent.empty())
                return callback(FAIL, "archivesContent is missing");
            std::vector<std::uint8_t> decoded;
            if (!KorvelFramework::Utility::Base64::TryDecode(answer.data->archivesContent, decoded))
                return callback(FAIL, "archivesContent is not Base64");
            std::string problem;
            // The content is JSON text under a Base64 layer, and the version moves on only after
            // its entries were written.
            if (!Restore(std::string(decoded.begin(), decoded.end()), problem))
                return callback(FAIL, problem);
            Restored(ArchiveVersionOf(*answer.data));
            callback(SUCCESS, "suc");
        },
        [callback](const std::string& text) { callback(FAIL, text); }, sdk.GetHttpHeader());
}

void ArchivesManager::DownloadGzip(std::function<void(int, const std::string&)> callback)
{
    KVSDKBase& sdk = *KV::SDK();
    std::weak_ptr<bool> living = alive;
    // Get is handed a complete address here, unlike the calls above that take a path.
    const std::string url =
        FrameworkConfig::BaseUrl + "mini/archives/mongoGetArchives?gameVersion=" + std::to_string(sdk.GetGameVersion());
    HttpManager::BytesCallback received = [this, living, callback](const std::vector<std::uint8_t>& bytes) {
        if (living.expired())
            return callback(FAIL, "ArchivesManager is gone");
        std::string text;
        // The limit stops a small compressed answer from growing without bound in memory. Empty
        // text counts as a failure as well.
        if (!Ecryption::TryGunzip(std::span(bytes), text, Ecryption::MaxDecompressedBytes) || text.empty())
        {
            Debug::LogSDK("ArchivesManager.GetArchiveMongo.fail jsonStr = null");
            return callback(FAIL, "jsonStr = null");
        }
        // Unlike the text channel, the unpacked answer is read directly as the archive data, with
        // no status code around it.
        ArchivesData data;
        if (const base::Result<> read = DataStruct::ParseRecord(text, data); !read)
            return callback(FAIL, read.error);
        if (data.archivesContent.empty())
        {
            Debug::LogSDK("ArchivesManager.GetArchiveMongo.fail archivesContent = null");
            return callback(FAIL, "archivesContent = null");
        }
        std::string problem;
        // On this channel archivesContent is passed on as it is, without Base64 decoding.
        if (!Restore(data.archivesContent, problem))
            return callback(FAIL, problem);
        Restored(ArchiveVersionOf(data));
        callback(SUCCESS, "suc");
    };
    HttpManager::Instance().Get(url, received, [callback](const std::string& text) { callback(FAIL, text); },
                                sdk.GetHttpHeader());
}

bool ArchivesManager::Restore(const std::string& contentText, std::string& problem)
{
    // False is returned only before the first entry is written, so a refused archive changes no
    // preference. Single unusable entries are skipped and still end in true.
    const base::Result<Json> parsed = base::JsonText::Parse(contentText);
    if (!parsed)
    {
        problem = "archivesContent: " + parsed.error;
        return false;
    }
    const Json& content = *parsed.value;
    DataStruct::RecordDictionary<Json> entries;
    if (!DataStruct::ReadDictionary(content, entries))
    {
        problem = "archivesContent is not a map of archived preferences";
        return false;
    }
    int skipped = 0;
    int superseded = 0;
    for (const auto& [key, entry] : entries)
    {
        Category category;
        // Only entries that are archived preferences under their own key are written. The archive is
        // newer than this device's state (that is why it is downloaded), so it also wins over a write
        // still waiting here; the game merges its own progress forward afterwards. A batch in flight
        // keeps its keys: the server has it, or gives it back.
        const std::string& name = key; // clang 14, the web build's compiler, captures no structured binding
        const bool sent = std::any_of(inFlight.begin(), inFlight.end(), [&](const auto& b) { return b.second.contains(name); });
        if (!Category::Read(entry, category) || category.v.is_null() || category.k != key || key.empty() ||
            IsOwnKey(key) || sent)
        {
            ++skipped;
            continue;
        }
        int whole = 0;
        float number = 0.0f;
        // Values go straight to the engine preferences, not through the storage manager, so
        // restoring them does not queue them for upload again.
        if (category.t == String)
            engine::Preferences::SetString(key, category.TextValue());
        else if (category.t == Int && category.IntValue(whole))
            engine::Preferences::SetInt(key, whole);
        else if (category.t == Float && category.FloatValue(number))
            engine::Preferences::SetFloat(key, number);
        else
        {
            ++skipped;
            continue;
        }
        // The waiting write is older than the restored value; left in the pool, it would overwrite
        // the archive at the next upload.
        if (_categorys.erase(key) > 0)
            ++superseded;
    }
    if (skipped > 0)
        Debug::LogSDK("ArchivesManager.Restore: " + std::to_string(skipped) + " entries skipped");
    if (superseded > 0)
    {
        Debug::LogSDK("ArchivesManager.Restore: " + std::to_string(superseded) + " waiting writes replaced by the archive");
        // Saved once after the loop rather than per entry. Without it the next start would load
        // the replaced writes from the mirror again.
        SaveMirror();
    }
    return true;
}

} // namespace KorvelSDK

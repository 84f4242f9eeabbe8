#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Event.h"
#include "sdk/core/IArchivesManager.h"
#include "sdk/core/records/ArchiveCategory.h"

namespace KorvelSDK
{

/// The cloud copy ("archive") of the player's preferences on the publisher's server. The storage
/// manager forwards every write here; the writes wait in a pool mirrored into the preferences and go
/// up in batches, and at start-up a newer archive on the server is downloaded and written back into
/// the preferences.
///
/// Nothing written is lost on the way: a batch in flight stays in the mirror until the server accepts
/// it, so a quit, crash or kill during an upload merges it back into the pool at the next start (a
/// newer write of the same key wins). Main thread only.
///
/// Versions (DataStruct::ArchiveVersion): the local one ("Kv_DataVersion") names the archive this
/// device last uploaded or downloaded. An upload is only made from a device that is not behind the
/// server; a server that still finds it stale refuses it with 409, which this answers with a download.
/// A download replaces waiting writes of the keys it brings (the game merges its progress forward).
class ArchivesManager : public IArchivesManager
{
public:
    /// The pool size that uploads at once.
    static constexpr std::size_t MaxPool = 100;

    /// One pending write; its JSON form is {"t", "k", "v"} in that order.
    using Category = DataStruct::ArchiveCategory;
    /// The type of a pending write (`t` of its JSON form).
    using KeyType = Category::KeyType;
    static constexpr KeyType String = Category::String;
    static constexpr KeyType Int = Category::Int;
    static constexpr KeyType Float = Category::Float;

    /// Result of a download (`KorvelSDKGetArchivesStatue`); downloads report SUCCESS or FAIL.
    enum Statue
    {
        SUCCESS = 0,
        FAIL = 1,
        ISNULL = 2,
        ISLOCK = 3,
        UPLOCAL = 4,
    };

    /// Makes this the archive manager of the SDK (IArchivesManager::Instance).
    static void Install();

    ArchivesManager();
    ~ArchivesManager() override;

    /// Subscribes to the frame, pause, quit and hidden events and reloads the pool from its mirror
    /// (with any batch that was in flight when the last run ended).
    void Init() override;
    /// The start-up download: `callback(SUCCESS, "suc")` after a restore, otherwise FAIL with a
    /// message ("不需要读档" when the local archive is current and no download is forced). Always
    /// answers exactly once, also on a malformed answer. A failed download leaves the local version as
    /// it was, so the device stays behind and retries at the next upload trigger.
    void GetOnlineData(std::function<void(int status, const std::string& message)> callback) override;
    void ForceDownload() override;
    bool Downloaded() const override { return downloaded; }
    void SetInt(const std::string& key, int val) override;
    void SetFloat(const std::string& key, float val) override;
    void SetString(const std::string& key, const std::string& val) override;
    void DeleteKey(const std::string& key) override;
    /// Uploads the pool now.
    void Flash() override;

    /// Starts an upload of the pool when archiving is on, login data is there and the pool holds a
    /// write worth sending (the upload-time stamp alone is not). One batch is in flight at a time.
    /// While this device is behind the server (its local version below the login record's and no
    /// download yet, or an upload refused as stale, or a forced download not done) nothing is
    /// uploaded: the download is tried instead, and a success uploads the pool after it.
    void Send();
    /// True while uploading would lay an older state over the server's archive.
    bool Behind() const;

    // Inspection (tests, developer panels) ------------------------------------------------------------
    /// Writes waiting for the next upload.
    const std::map<std::string, Category>& Pool() const { return _categorys; }
    /// Batches sent and not yet answered.
    std::size_t InFlightCount() const { return inFlight.size(); }
    /// The pool's mirror as stored: pending writes and unanswered batches.
    std::string MirrorText() const;

    /// The preference key of the pool's mirror.
    static constexpr const char* CACHE_KEY = "ArchivesManager_cache";
    /// The preference key of the local archive version.
    static constexpr const char* VERSION_KEY = "Kv_DataVersion";
    /// The storage key written after each accepted upload.
    static constexpr const char* LAST_TIME_KEY = "last_archives_time";

private:
    using Batch = std::map<std::string, Category>;

    void Add(const std::string& key, KeyType type, nlohmann::ordered_json value);
    void SaveMirror();
    void LoadMirror();
    void Tick();
    void UpLoading(std::uint64_t batchId, int channel);
    void OnUploadAnswer(std::uint64_t batchId, const std::string& text, const char* parseError,
                        const std::string& path);
    void PutBack(std::uint64_t batchId);
    void Accept(std::uint64_t batchId, int version);
    /// Downloads the archive; a success raises SDKEvent::ArchiveDownloaded, and `late` (not the
    /// start-up download) uploads the pool after it.
    void Download(std::function<void(int, const std::string&)> callback, bool late);
    void DownloadText(std::function<void(int, const std::string&)> callback);
    void DownloadGzip(std::function<void(int, const std::string&)> callback);
    /// A download's values are in the preferences: the local version follows the archive's.
    void Restored(std::int64_t archiveVersion);
    /// Downloads when one is due and none is running.
    void Resync();
    int OnlineVersion() const;
    /// Writes the archive's entries (the text of a map key -> write) into the preferences; false with
    /// `problem` when the content is not a map of writes.
    bool Restore(const std::string& contentText, std::string& problem);
    bool OnlyTimestamp() const;

    Batch _categorys;
    std::map<std::uint64_t, Batch> inFlight;
    std::uint64_t nextBatch = 1;
    bool sendWhenAnswered = false;
    bool downloading = false;
    bool downloaded = false;
    /// The server refused an upload as stale.
    bool conflict = false;
    int conflictsInRow = 0;
    /// Nothing of the progress survives here (ForceDownload).
    bool forced = false;
    float _curTimer = 0.0f;
    std::string _cacheKey = CACHE_KEY;
    std::vector<engine::Subscription> subscriptions;
    /// Answers of requests made by this instance check it is still alive.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

} // namespace KorvelSDK

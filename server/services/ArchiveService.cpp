/*
 * Saves and returns a player's archive: category texts by key, with a version number, kept per
 * player and game version. Uploads come as a Base64 form or a gzip body, are unpacked, and meet in
 * Save, which checks the input and then takes or refuses the upload in one transaction. Downloads
 * share LoadRequested and differ in how the answer is packed. The version guards against lost
 * updates, so each answer to a taken or outdated upload carries the number now held.
 */
#include "server/services/ArchiveService.h"

#include <span>

#include "base/JsonText.h"
#include "base/codec/Base64.h"
#include "base/codec/Ecryption.h"
#include "server/admin/ArchiveHistory.h"
#include "server/http/Envelope.h"
#include "server/http/Input.h"
#include "sdk/core/records/ArchiveCategory.h"
#include "sdk/core/records/ArchiveVersion.h"
#include "sdk/core/records/ArchivesData.h"
#include "sdk/core/records/RootData.h"
#include "sdk/core/records/SaveArchivesForm.h"
#include "sdk/core/records/SavedArchive.h"

namespace korvel::server
{
namespace
{
using KorvelFramework::Utility::Base64;
using KorvelFramework::Utility::Ecryption;
using KorvelSDK::DataStruct::ArchiveCategory;
using KorvelSDK::DataStruct::ArchivesData;
using KorvelSDK::DataStruct::ArchiveVersion;
using KorvelSDK::DataStruct::FormText;
using KorvelSDK::DataStruct::SaveArchivesForm;
using KorvelSDK::DataStruct::RecordDictionary;
using KorvelSDK::DataStruct::RootData;
using KorvelSDK::DataStruct::SavedArchive;

constexpr std::size_t MAX_KEY = 256;

// Answers the problem, or nothing when the entry may be stored. The key comes first, so an
// overlong one is not echoed in a message. The string check must stay, because ParseBatch later
// takes the value with get, which throws on another type.
std::optional<std::string> CheckCategory(const std::string& key, const nlohmann::ordered_json& value)
{
    if (key.empty() || key.size() > MAX_KEY)
        return "an archive key is empty or longer than 256 characters";
    if (!value.is_string())
        return "archive entry " + key + " is not a Category text";
    ArchiveCategory category;
    if (const char* problem = ArchiveCategory::Problem(value, category))
        return "archive entry " + key + " " + problem;
    return std::nullopt;
}

/// A version member as the text to read a number from: a text or a whole number as it is, anything
/// else a text that reads as none.
std::string AsText(const FormText& member)
{
    return member.Is(true) ? member.text : (member.kind == FormText::Absent ? "" : "\x01");
}
} // namespace

void ArchiveService::Register(Router& router)
{
    router.Add("POST", "/mini/archives/saveArchives", [this](const Call& call) { return SaveText(call); });
    router.Add("POST", "/mini/archives/mongoSaveArchives", [this](const Call& call) { return SaveGzip(call); });
    router.Add("GET", "/mini/archives/getArchivesCategory", [this](const Call& call) { return GetText(call); });
    router.Add("GET", "/mini/archives/mongoGetArchives", [this](const Call& call) { return GetGzip(call); });
}

// Invalid JSON and JSON that is not an object get the same refusal, and the first bad entry
// refuses the whole batch, so Save never stores part of an upload.
base::Result<std::map<std::string, std::string>> ArchiveService::ParseBatch(const std::string& text)
{
    using Batch = base::Result<std::map<std::string, std::string>>;
    RecordDictionary<nlohmann::ordered_json> batch;
    if (!KorvelSDK::DataStruct::ReadDictionary(base::JsonText::ParseOrDiscarded(text), batch))
    {
        return Batch::Failure("archive content is not a JSON object");
    }
    std::map<std::string, std::string> entries;
    for (const auto& [key, value] : batch)
    {
        if (const auto problem = CheckCategory(key, value))
        {
            return Batch::Failure(*problem);
        }
        entries[key] = value.get<std::string>();
    }
    return Batch::Success(std::move(entries));
}

Reply ArchiveService::SaveText(const Call& call)
{
    SaveArchivesForm form;
    if (const base::Result<> read = Input::ReadForm(call.body, form); !read)
        return Envelope::BadRequest(read.error);
    std::vector<std::uint8_t> decoded;
    if (form.archivesContent.kind != FormText::Text || !Base64::TryDecode(form.archivesContent.text, decoded))
        return Envelope::BadRequest("archivesContent is missing or not Base64");
    return Save(call, std::string(decoded.begin(), decoded.end()), AsText(form.archivesVersion), AsText(form.gameVersion));
}

Reply ArchiveService::SaveGzip(const Call& call)
{
    std::string text;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(call.body.data());
    // The limit applies to the inflated size: a small body can expand many times over and would
    // otherwise decide how much memory the server uses.
    if (!Ecryption::TryGunzip(std::span(bytes, call.body.size()), text, MAX_INFLATED))
        return Envelope::BadRequest("body is not gzip data (or inflates past 16 MiB)");
    return Save(call, text, call.Header("archivesVersion"), call.Header("gameVersion"));
}

Reply ArchiveService::Save(const Call& call, const std::string& batchText, const std::string& versionText,
                           const std::string& gameVersionText)
{
    const base::Result<std::string> caller = Input::Player(call);
    if (!caller)
        return Envelope::BadRequest(caller.error);
    const std::string& player = *caller.value;
    const std::optional<std::int64_t> sent = Input::Integer(versionText);
    if (!sent)
        return Envelope::BadRequest("archivesVersion is missing or not a whole number");
    if (!ArchiveVersion::InRange(*sent))
        return Envelope::BadRequest("archivesVersion is outside 0.." + std::to_string(ArchiveVersion::MAX));
    const std::optional<std::int64_t> gameVersion = Input::Integer(gameVersionText);
    if (!gameVersion)
        return Envelope::BadRequest("gameVersion is missing or not a whole number");
    const auto entries = ParseBatch(batchText);
    if (!entries)
        return Envelope::BadRequest(entries.error);

    // The callback sets version when the upload is taken and held when it is refused. After a
    // successful transaction, an empty version therefore means a conflict.
    std::optional<std::int64_t> version;
    std::int64_t held = 0;
    const std::int64_t now = ServiceContext::NowMs();
    // With version 5 held, a sent 5 stores and returns 6, and a sent 8 gives 9; a sent 4 fails the
    // test 5 <= 4 and returns no row. When nothing is stored yet there is no conflict, so the
    // first upload is taken with any version in range.
    const base::Result<> stored = context.storage.Transact([&](StorageSession& session) {
        // One statement decides whether the upload is taken: only when it names at least the version
        // held, and then the archive is at the sent version + 1. The row stays locked to the end of the
        // transaction, so of two racing uploads of one version the second is refused.
        const auto rows = session.Query(
            "INSERT INTO archive_versions (player, game_version, version) VALUES (?, ?, ?) "
            "ON CONFLICT (player, game_version) DO UPDATE SET version = excluded.version "
            "WHERE archive_versions.version <= ? RETURNING version",
            {player, *gameVersion, *sent + 1, *sent});
        if (rows.empty())
        {
            held = StoredVersion(session, player, *gameVersion);
            return;
        }
        version = std::stoll(rows.at(0).at(0).value_or("0"));
        // Entries are merged: a key in the upload replaces its old text, and stored keys the
        // upload leaves out remain, so an upload can hold just what changed.
        for (const auto& [key, category] : *entries.value)
            session.Exec("INSERT INTO archive_entries (player, game_version, entry_key, category, updated_ms) "
                         "VALUES (?, ?, ?, ?, ?) ON CONFLICT (player, game_version, entry_key) "
                         "DO UPDATE SET category = excluded.category, updated_ms = excluded.updated_ms",
                         {player, *gameVersion, key, category, now});
        // Recorded in the same transaction, so the history cannot name a version whose entries
        // were rolled back.
        ArchiveHistory::Record(session, player, *gameVersion, *version, *entries.value, now);
    });
    // Must come before the version test: the callback may have set version before the transaction
    // failed, and an Ok would then confirm an upload that was not kept.
    if (!stored)
        return Envelope::StorageFailed(stored.error);
    // A conflict travels as HTTP 200 with its own code in the envelope. If 6 is held and 4 was
    // sent, the answer carries 6, so the client can see how far it is behind.
    if (!version)
        return Reply{200, "application/json",
                     RootData::Text(ArchiveVersion::CONFLICT, ArchiveVersion::CONFLICT_MESSAGE,
                                    WriteRecord(SavedArchive{held}))};
    return Envelope::Ok(WriteRecord(SavedArchive{*version}));
}

std::int64_t ArchiveService::StoredVersion(StorageSession& session, const std::string& player, std::int64_t gameVersion)
{
    const auto rows = session.Query("SELECT version FROM archive_versions WHERE player = ? AND game_version = ?",
                                    {player, gameVersion});
    // No row, or a null, reads as version 0, the state before a first upload. The emptiness test
    // must come first, as rows[0] does not exist without a row.
    return rows.empty() || !rows[0][0] ? 0 : std::stoll(*rows[0][0]);
}

base::Result<> ArchiveService::Load(const std::string& player, std::int64_t gameVersion, Archive& archive)
{
    KorvelSDK::DataStruct::RecordMap content;
    const base::Result<> stored = context.storage.Read([&](StorageSession& session) {
        archive.version = StoredVersion(session, player, gameVersion);
        const auto rows = session.Query("SELECT entry_key, category FROM archive_entries WHERE player = ? AND "
                                        "game_version = ? ORDER BY entry_key",
                                        {player, gameVersion});
        for (const SqlRow& row : rows)
            content.emplace_back(row[0].value_or(""), row[1].value_or(""));
    });
    // An archive without entries gives an empty text, not an empty object. GetText puts {} in its
    // place while GetGzip passes the empty text on, so a change here reaches both formats.
    archive.content = content.empty() ? "" : KorvelSDK::DataStruct::WriteDictionary(content).dump();
    return stored;
}

// The result reads the other way round from Load's: a returned Reply is the refusal to send on,
// and nullopt means that archive has been filled.
std::optional<Reply> ArchiveService::LoadRequested(const Call& call, Archive& archive)
{
    const base::Result<std::string> caller = Input::Player(call);
    if (!caller)
        return Envelope::BadRequest(caller.error);
    const std::string& player = *caller.value;
    // Tested after the player, so a call without one still gets the bad request answer, and before
    // storage is touched.
    if (context.failArchiveDownloads)
        return Envelope::Error(EnvelopeCode::ServerError, "archive downloads fail (--fail-archive-downloads)");
    const base::Result<std::int64_t> gameVersion = Input::QueryInteger(call, "gameVersion");
    if (!gameVersion)
        return Envelope::BadRequest(gameVersion.error);
    if (const base::Result<> loaded = Load(player, *gameVersion.value, archive); !loaded)
        return Envelope::StorageFailed(loaded.error);
    return std::nullopt;
}

Reply ArchiveService::GetText(const Call& call)
{
    Archive archive;
    if (std::optional<Reply> refused = LoadRequested(call, archive))
        return *refused;
    return Envelope::Ok(
        WriteRecord(ArchivesData{archive.version, Ecryption::Base64Encrypt(archive.content.empty() ? "{}" : archive.content)}));
}

Reply ArchiveService::GetGzip(const Call& call)
{
    Archive archive;
    if (std::optional<Reply> refused = LoadRequested(call, archive))
        return *refused;
    const std::vector<std::uint8_t> bytes =
        Ecryption::GzipEncryptByte(RecordText(ArchivesData{archive.version, archive.content}));
    // The bytes go out without an envelope, while the refusals above still use one, so a client
    // has to tell the two apart before unpacking. Building the string from a range keeps zero
    // bytes in the data.
    return Reply{200, "application/octet-stream", std::string(bytes.begin(), bytes.end())};
}

} // namespace korvel::server

/*
 * Keeps a copy of the player's save records in the SDK's storage, one entry per record plus an
 * index of their names, and brings archived progress back from there. Mirror writes the copy
 * whenever a record is written, and MirroredRecords reads it back. PrepareSave works on the save
 * file before the save controller has read it, restoring or merging as needed, while
 * MergeDownloaded handles an archive that arrives later, during the run. Both merges follow
 * ProgressMerge::Merge.
 */
#include "game/flow/SaveMirror.h"

#include <algorithm>

#include "base/FieldReader.h"
#include "base/Files.h"
#include "base/JsonText.h"
#include "base/Log.h"
#include "gamekit/save/SaveController.h"
#include "game/flow/ProgressMerge.h"
#include "sdk/core/IArchivesManager.h"
#include "sdk/core/SDKEvent.h"
#include "sdk/core/KV.h"
#include "sdk/core/StoragerManager.h"

namespace game
{
namespace
{
using Json = nlohmann::ordered_json;
}

// Created on first use, and again if asked for after Shutdown.
SaveMirror& SaveMirror::Instance()
{
    if (!instance)
        instance.reset(new SaveMirror());
    return *instance;
}

void SaveMirror::Shutdown() { instance.reset(); }

// Both handlers capture `this`, so the subscriptions are kept in members of the instance they
// call.
void SaveMirror::Attach()
{
    written = engine::Subscription(gamekit::SaveController::OnRecordWritten(),
                                   [this](const std::string& name, const Json& record) { Mirror(name, record); });
    downloaded = engine::Subscription(KorvelSDK::SDKEvent::ArchiveDownloaded, [this] { MergeDownloaded(); });
}

// Without an SDK the archive counts as off, and the methods that check this then leave storage and
// save file alone.
bool SaveMirror::ArchivesOn()
{
    KorvelSDK::KVSDKBase* sdk = KorvelSDK::KV::SDK();
    return sdk != nullptr && sdk->IsArchive();
}

// Reads the index of mirrored names. A damaged index gives an empty list, and the next Mirror call
// then writes a new one that starts with its own record. Entries that are not text are passed
// over.
std::vector<std::string> SaveMirror::Names() const
{
    const std::string text = KorvelSDK::KV::Storager().GetString(INDEX_KEY, "[]");
    std::vector<std::string> names;
    const base::Result<Json> index = base::JsonText::Parse(text);
    // Gives the reader a null value to look at when the parse failed, since index.value must not
    // be dereferenced then.
    const Json none;
    const base::FieldReader list(index ? *index.value : none, INDEX_KEY);
    if (!index || !list.IsArray())
    {
        base::Log::Error("SaveMirror: the list of mirrored records is not a list (" + index.error + "); it is rebuilt");
        return names;
    }
    for (std::size_t i = 0; i < list.Size(); ++i)
        if (const base::FieldReader name = list.Item(i); name.IsText())
            names.push_back(name.AsText());
    return names;
}

// Stores one record under its prefixed name and lists the name if it is new.
void SaveMirror::Mirror(const std::string& name, const Json& record)
{
    if (!ArchivesOn())
        return;
    KorvelSDK::StoragerManager& storager = KorvelSDK::KV::Storager();
    // The record goes in before its name, so the index does not name a record that has yet to be
    // stored.
    storager.SetString(RECORD_PREFIX + name, record.dump());
    std::vector<std::string> names = Names();
    // A name already listed needs no second entry, as its text has just been replaced.
    if (std::find(names.begin(), names.end(), name) != names.end())
        return;
    names.push_back(name);
    storager.SetString(INDEX_KEY, Json(names).dump());
}

// Collects the mirrored records into one object, name to record, the form that ProgressMerge and
// the save file's "saves" use. A damaged entry is logged and left out, so the others can still be
// restored.
Json SaveMirror::MirroredRecords() const
{
    Json saves = Json::object();
    for (const std::string& name : Names())
    {
        const std::string text = KorvelSDK::KV::Storager().GetString(RECORD_PREFIX + name, "");
        base::Result<Json> record = base::JsonText::Parse(text);
        if (!record || !base::FieldReader(*record.value, RECORD_PREFIX + name).IsObject())
        {
            base::Log::Error("SaveMirror: the archived record \"" + name + "\" is not a record; skipped");
            continue;
        }
        saves[name] = std::move(*record.value);
    }
    return saves;
}

// Builds a save file from the mirrored records, but only where none exists, so it cannot overwrite
// progress on this device. True only when a file was written.
bool SaveMirror::RestoreIfNew()
{
    const std::string path = gamekit::SaveController::GetFilePath();
    if (base::Files::Exists(path))
        return false;
    const Json saves = MirroredRecords();
    if (saves.empty())
        return false;
    const std::string fileText = gamekit::SaveController::FileText(Json::object(), saves);
    if (const base::Result<> written = base::Files::TryWriteAtomic(path, fileText); !written)
    {
        base::Log::Error("SaveMirror: the archived progress could not be written (" + written.error + ")");
        return false;
    }
    base::Log::Info("SaveMirror: " + std::to_string(saves.size()) + " records restored from the archive");
    return true;
}

// A save file without a reported problem is enough. Failing that, one name in the index counts,
// without a look at the record behind it.
bool SaveMirror::ProgressSurvives() const
{
    const std::string path = gamekit::SaveController::GetFilePath();
    if (base::Files::Exists(path) && gamekit::SaveController::FileProblem(path).empty())
        return true;
    return !Names().empty();
}

// Handles three states of the save file. A readable one is merged with the archive if that has
// been downloaded, an unreadable one is set aside and rebuilt, and a missing one is restored from
// the mirrored records.
void SaveMirror::PrepareSave()
{
    if (!ArchivesOn())
        return;
    const std::string path = gamekit::SaveController::GetFilePath();
    if (base::Files::Exists(path))
    {
        const std::string problem = gamekit::SaveController::FileProblem(path);
        if (problem.empty())
        {
            if (KorvelSDK::IArchivesManager::Instance().Downloaded())
                MergeIntoFile(path);
            return;
        }
        // RestoreIfNew does nothing while a file stands at this path, so the unreadable one has to
        // be moved away first.
        const std::string aside = gamekit::SaveController::KeepFileAside(path);
        base::Log::Error("SaveMirror: the save file " + path + " cannot be read (" + problem + "); kept aside as " +
                           (aside.empty() ? std::string("nothing") : aside) + ", rebuilding it from the archived records");
    }
    RestoreIfNew();
}

// Merges the mirrored records into the save file on disk. With nothing mirrored, or a file that
// cannot be read or parsed, the file stays as it is.
void SaveMirror::MergeIntoFile(const std::string& path)
{
    const Json downloaded = MirroredRecords();
    const std::optional<std::string> text = base::Files::ReadText(path);
    if (downloaded.empty() || !text)
        return;
    base::Result<Json> parsed = base::JsonText::Parse(*text);
    if (!parsed)
        return;
    Json& root = *parsed.value;
    const Json& saves = base::FieldReader(root, gamekit::SaveController::FILE_NAME).Member("saves").Json();
    const Json merged = ProgressMerge::Merge(saves, downloaded);
    // When the merge changes nothing, the file is not written again.
    if (merged == saves)
        return;
    // Logged before root["saves"] is replaced, because `saves` may refer to that very value.
    base::Log::Info("SaveMirror: the archive's progress (level " + std::to_string(ProgressMerge::Level(downloaded)) +
                      ") merged with this device's (level " + std::to_string(ProgressMerge::Level(saves)) + ")");
    // Only the records are exchanged; whatever else the file holds at its top level is kept.
    root["saves"] = merged;
    if (const base::Result<> written = base::Files::TryWriteAtomic(path, root.dump(2)); !written)
        base::Log::Error("SaveMirror: the merged progress could not be written (" + written.error + ")");
}

// Merges in both directions: records that differ from the local ones go into the running save, and
// those that differ from the archive go back to the mirror. If this device is at level 7 and the
// archive at 5, the local level and currencies stay and are mirrored again.
void SaveMirror::MergeDownloaded()
{
    // Before the save is read, PrepareSave merges into the file instead.
    if (!ArchivesOn() || !gamekit::SaveController::IsInitialised())
        return;
    const Json downloaded = MirroredRecords();
    // `local` is kept as it was before the merge, for the comparison below and for the level in
    // the log line.
    const Json local = gamekit::SaveController::Records();
    const Json merged = ProgressMerge::Merge(local, downloaded);
    // Replace is called just for records that are new or changed, so the rest of the running save
    // is not disturbed.
    for (auto it = merged.begin(); it != merged.end(); ++it)
        if (!local.contains(it.key()) || local[it.key()] != it.value())
            gamekit::SaveController::Replace(it.key(), it.value());
    gamekit::SaveController::Save();
    // What this device holds beyond the archive goes up with the next upload.
    for (auto it = merged.begin(); it != merged.end(); ++it)
        if (!downloaded.contains(it.key()) || downloaded[it.key()] != it.value())
            Mirror(it.key(), it.value());
    base::Log::Info("SaveMirror: a downloaded archive (level " + std::to_string(ProgressMerge::Level(downloaded)) +
                      ") merged into this run (level " + std::to_string(ProgressMerge::Level(local)) + ")");
}

// Copies the records of the save file on disk into the mirror, for those written while nothing was
// mirroring them. A file that is missing or does not parse is passed over without a message.
void SaveMirror::MirrorLocalSave()
{
    if (!ArchivesOn())
        return;
    const std::optional<std::string> text = base::Files::ReadText(gamekit::SaveController::GetFilePath());
    if (!text)
        return;
    const base::Result<Json> parsed = base::JsonText::Parse(*text);
    if (!parsed)
        return;
    const Json& root = *parsed.value;
    const base::FieldReader saves = base::FieldReader(root, gamekit::SaveController::FILE_NAME).Member("saves");
    saves.EachMember([&](const std::string& name, const base::FieldReader& record) {
        Mirror(name, record.Json());
        return true;
    });
}

} // namespace game

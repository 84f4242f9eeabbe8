#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Event.h"

namespace game
{

/// Mirrors the game's saved records (currencies, level, upgrade stages, skins) into the SDK's store
/// when cloud archives are on, so the archive carries the player's progress; the save file stays the
/// local store. Each record is one store key ("save_record:" + its name) holding its JSON text, and
/// "save_records" lists the names.
///
/// Before the game reads its save, a damaged save file is kept aside and a missing one rebuilt from the
/// mirrored records (which survive in the preferences, or came with the archive); after a download of
/// the server's newer archive the two copies are merged forward (ProgressMerge), before the save is
/// read or, when the download came later, into the live records.
class SaveMirror
{
public:
    static constexpr const char* RECORD_PREFIX = "save_record:";
    static constexpr const char* INDEX_KEY = "save_records";

    static SaveMirror& Instance();
    static void Shutdown();

    /// Starts mirroring every record the save controller writes.
    void Attach();
    /// True when the SDK's archives are switched on.
    static bool ArchivesOn();
    /// Mirrors one record (nothing when archives are off).
    void Mirror(const std::string& name, const nlohmann::ordered_json& record);
    /// With no save file: writes the mirrored records into a new one; true when it did. A mirrored
    /// text that is not a record is skipped with one logged line.
    bool RestoreIfNew();
    /// Mirrors every record of the local save file (the local save wins over the archive).
    void MirrorLocalSave();
    /// True when a usable save file or mirrored records are here: the progress survives locally.
    bool ProgressSurvives() const;
    /// Before the save is read: a damaged save file is kept aside, a missing one rebuilt from the
    /// mirrored records, and after a download the downloaded progress merged into it.
    void PrepareSave();
    /// A download arrived while the game runs on its save: the live records merge forward and what
    /// the archive lacks is mirrored for the next upload.
    void MergeDownloaded();

    SaveMirror(const SaveMirror&) = delete;
    SaveMirror& operator=(const SaveMirror&) = delete;

private:
    SaveMirror() = default;
    std::vector<std::string> Names() const;
    /// The mirrored records: name -> record (texts that are not records skipped, said once each).
    nlohmann::ordered_json MirroredRecords() const;
    void MergeIntoFile(const std::string& path);

    engine::Subscription written;
    engine::Subscription downloaded;
    static inline std::unique_ptr<SaveMirror> instance;
};

} // namespace game

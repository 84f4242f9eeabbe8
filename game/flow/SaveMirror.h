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
/// "save_records" lists the names. On a new install the archived records are written back into a
/// fresh save file before the game reads it; with a local save, the local save wins and is mirrored.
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

    SaveMirror(const SaveMirror&) = delete;
    SaveMirror& operator=(const SaveMirror&) = delete;

private:
    SaveMirror() = default;
    std::vector<std::string> Names() const;

    engine::Subscription written;
    static inline std::unique_ptr<SaveMirror> instance;
};

} // namespace game

#pragma once

#include <cassert>
#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>

#include "base/Log.h"
#include "engine/core/Event.h"
#include "gamekit/save/SaveObject.h"

namespace gamekit
{

/// The save-object store: named records ("Level Id", "Store Product:" + id, "Store Type: " + type)
/// kept in one file, "save.json" in the persistent folder, written atomically.
///
/// Records are fetched by name and type with GetSaveObject<T>; the reference stays valid for the whole
/// run (until Release). Saving writes the file only when a fetched record changed: looking for changes
/// costs one small record per fetched object, so the automatic check (once per interval, 1 s of real
/// time or the override given to Init, at the end of a frame) stays off the frame budget; Save writes
/// at once (the game calls it when the application loses focus).
///
/// The frame serialises the records; base::FileWriter writes, syncs and renames the file off the frame
/// thread. A file that cannot be written is said once its outcome is in (then at most once a minute of
/// unscaled time), the progress stays in memory and every later check tries again; WriteFailing tells
/// the run's owner.
///
/// A damaged file (bad JSON, nested deeper than base::JsonText allows, larger than MAX_FILE_BYTES,
/// not a regular file in the save folder) is logged, kept aside as "save.json.corrupt-<n>" and the run
/// starts from defaults. A file of a version newer than FILE_VERSION is neither read nor overwritten:
/// it is kept aside as "save.json.newer-<n>" and the run starts from defaults. Nothing of a file is lost
/// by reading it: records nobody fetched, fields and top-level keys this game does not know are
/// written back unchanged, and before the first value of a wrong type is replaced by its default the
/// file as read is copied to "save.json.rejected-<n>".
class SaveController
{
public:
    /// Back to the first-use state: the session's state is destroyed and made afresh on next use
    /// (GamekitServices::Shutdown calls this).
    static void Shutdown();
    static constexpr const char* FILE_NAME = "save.json";
    /// The layout this game writes and reads; a higher one is a later game's.
    static constexpr int FILE_VERSION = 1;
    static constexpr float DEFAULT_AUTO_SAVE_INTERVAL = 1.0f;
    /// Largest save file read; our saves are a few kilobytes, so anything near this is not ours.
    static constexpr std::uintmax_t MAX_FILE_BYTES = 1u << 20;

    /// Loads the save file. `clearSave` starts from defaults (the old file is replaced at the next save);
    /// `overrideTime` > 0 replaces the automatic saving interval in seconds. Call once at start-up; a
    /// second call only changes the saving settings.
    static void Init(bool autoSave, bool clearSave = false, float overrideTime = -1.0f);
    static bool IsInitialised();

    /// The record of this name, read from the file on first use or made with its defaults.
    /// The same name must always be fetched with the same type.
    template <class T> static T& GetSaveObject(const std::string& uniqueName)
    {
        SaveObject* object = Find(uniqueName, std::type_index(typeid(T)),
                                  []() -> std::unique_ptr<SaveObject> { return std::make_unique<T>(); });
        T* typed = dynamic_cast<T*>(object);
        assert(typed && "a save name fetched with two different types");
        return *typed;
    }
    /// True when a record of this name exists (fetched in this run or present in the file).
    static bool HasSave(const std::string& uniqueName);

    /// Hands the file to base::FileWriter now if anything changed since the last write (`force`:
    /// anyway); the frame does not wait for the disk. Returns false while the writes fail (the last
    /// outcome known; logged when it came in).
    static bool Save(bool force = false);
    /// True while the last write failed (the progress since is only in memory), or when a write handed
    /// over is still not done after base::FileWriter::FLUSH_LIMIT_SECONDS: it waits for them, so the
    /// run's owner asks it at the end.
    static bool WriteFailing();
    /// Called once per frame by the save system: saves on the automatic interval.
    static void Update(float unscaledSeconds);
    /// Full path of the save file.
    static std::string GetFilePath();
    /// Why the file at `path` cannot be read as a save (damaged, too large, unreadable), or empty when
    /// it can.
    static std::string FileProblem(const std::string& path);
    /// Moves an unreadable save file aside ("save.json.newer-<n>" for a later game's, else
    /// "save.json.corrupt-<n>") and returns where it went, or empty when it could not be moved.
    static std::string KeepFileAside(const std::string& path);
    /// The text of a save file holding `saves` (name -> record) after the top-level keys of `root`
    /// (those of a later game, kept), with this game's "version": the one writer of the file's layout.
    static std::string FileText(nlohmann::ordered_json root, nlohmann::ordered_json saves);
    /// Every record as it stands now, fetched ones with their live values: name -> record.
    static nlohmann::ordered_json Records();
    /// Replaces a record: a fetched one reads it into its object, so its holders see the new values;
    /// another is kept as given. Written at the next save.
    static void Replace(const std::string& name, const nlohmann::ordered_json& record);

    /// Forgets every record without saving; earlier references become invalid. For a fresh run in the
    /// same process (tests that restart the game).
    static void Release();
    /// Raised by Release before the records go, so holders of references can let go of them.
    static engine::Event<>& OnReleased();
    /// Raised as each write is handed to the file writer, once per record that changed since the last
    /// one, with its name and its record as written (a cloud mirror of the save listens here). Raised
    /// on the frame of the save, never later when the disk is done, so a seeded run replays alike.
    static engine::Event<const std::string&, const nlohmann::ordered_json&>& OnRecordWritten();

private:
    using Factory = std::unique_ptr<SaveObject> (*)();
    static SaveObject* Find(const std::string& uniqueName, std::type_index type, Factory factory);
};

} // namespace gamekit

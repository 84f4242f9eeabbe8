#include "gamekit/save/SaveController.h"

#include <algorithm>
#include <map>
#include <vector>

#include "base/FieldReader.h"
#include "base/FileWriter.h"
#include "base/Files.h"
#include "base/JsonText.h"
#include "base/StoredFile.h"
#include "engine/core/Paths.h"
#include "engine/core/ServiceSlot.h"
#include "engine/core/ThrottledError.h"
#include "engine/core/World.h"
#include "gamekit/save/SaveSystem.h"

namespace gamekit
{
namespace
{
constexpr int FILE_VERSION = SaveController::FILE_VERSION;

struct Entry
{
    std::unique_ptr<SaveObject> object;
    // The type of the first fetch; a later fetch of the same name must match it to get this
    // object.
    std::type_index type;
    // The record as it stands in the file (read or last written); null when it is not there yet.
    nlohmann::ordered_json written;
};

// What a file holds besides its records, and the file as it was read, for a copy before any reset.
struct FileAsRead
{
    // The file's top-level object without its records: "version" and any key of a later game, written back.
    nlohmann::ordered_json root = nlohmann::ordered_json::object();
    std::string text;
    // Where the file as read was copied once a value of it was refused; empty until then.
    std::string copy;
};

struct Store
{
    bool initialised = false;
    bool autoSave = false;
    float interval = SaveController::DEFAULT_AUTO_SAVE_INTERVAL;
    float sinceCheck = 0.0f;
    // Unscaled seconds since Init, the clock of the write-failure messages.
    double clock = 0.0;
    std::map<std::string, Entry> objects;
    FileAsRead file;
    // Records as read from the file, in file order, by name (fetched ones are written from their objects).
    nlohmann::ordered_json records = nlohmann::ordered_json::object();
    // Something differs from the file: a record changed, or the last write failed.
    bool dirty = false;
    // The last write handed to the file writer (its file and version), until its outcome is collected.
    std::string handedPath;
    std::uint64_t handedVersion = 0;
    bool awaiting = false;
    engine::ThrottledError writeError;
    // Records changed since the last write handed over, told to OnRecordWritten as the next one is.
    std::vector<std::string> unannounced;
    // Objects handed out under a name already taken by another type: never saved.
    std::vector<std::unique_ptr<SaveObject>> strays;
};

engine::ServiceSlot<Store> storeSlot;

Store& TheStore() { return storeSlot.Get(); }

// The version a save file names, as written there.
std::string VersionText(const nlohmann::ordered_json& root)
{
    return base::FieldReader(root, SaveController::FILE_NAME).Member("version").Dump();
}

// Why the save file cannot be used, or empty; `root` holds it when it can. A version newer than this
// game's is told apart in `newer`: that file is not damaged, only not ours to read.
std::string ReadFile(const base::StoredFile& file, nlohmann::ordered_json& root, bool& newer)
{
    if (!file.Read())
        return file.problem;
    base::Result<nlohmann::ordered_json> parsed = base::JsonText::Parse(file.contents);
    if (!parsed)
        return parsed.error;
    root = std::move(*parsed.value);
    const base::FieldReader fields(root, SaveController::FILE_NAME);
    if (!fields.IsObject())
        return "it is not an object";
    // Before the layout: a later version may have changed it.
    if (fields.Has("version"))
    {
        const base::FieldReader version = fields.Member("version");
        if (!version.IsNumber())
            return "its \"version\" is not a number";
        newer = version.AsNumber() > FILE_VERSION;
    }
    if (!fields.Member("saves").IsObject())
        return "it has no \"saves\" object";
    return {};
}

// Reads the file into the store's records; a file that cannot be read as a save is kept aside, and so
// is one of a newer version, which this game must neither read nor overwrite.
void Load(Store& store)
{
    const std::string path = SaveController::GetFilePath();
    store.records = nlohmann::ordered_json::object();
    store.file = FileAsRead{};
    store.dirty = false;
    const base::StoredFile file = base::StoredFile::Load(path, SaveController::MAX_FILE_BYTES);
    if (file.outcome == base::StoredFile::Outcome::Missing)
        return;
    nlohmann::ordered_json root;
    bool newer = false;
    const std::string problem = ReadFile(file, root, newer);
    if (newer)
    {
        const std::string aside = base::StoredFile::KeepAside(path, "newer");
        base::Log::Error("SaveController.Load: the save file " + path + " is of version " + VersionText(root) +
                           ", newer than this game's " + std::to_string(FILE_VERSION) + "; kept aside unchanged as " +
                           (aside.empty() ? std::string("nothing") : aside) + ", starting from defaults");
        return;
    }
    if (!problem.empty())
    {
        const std::string aside = base::StoredFile::KeepAside(path);
        base::Log::Error("SaveController.Load: the save file " + path + " is damaged (" + problem +
                           "); kept aside as " + (aside.empty() ? std::string("nothing") : aside) +
                           ", starting from defaults");
        return;
    }
    store.records = std::move(root["saves"]);
    root.erase("saves");
    store.file.root = std::move(root);
    store.file.text = file.contents;
}

// Before the first value of the file is refused and replaced by its default, the file as it was read
// is copied aside, so a read never destroys what the player had.
void CopyBeforeReset(Store& store, const std::string& error)
{
    if (store.file.copy.empty())
        store.file.copy = base::StoredFile::CopyAside(SaveController::GetFilePath(), store.file.text, "rejected");
    base::Log::Error("SaveController: " + error + "; the default is used, and the save as it was is kept in " +
                       (store.file.copy.empty() ? std::string("nothing") : store.file.copy));
}

// Copies every object's live values into its record; true when any record differs from the file's.
// Costs one small record per fetched object: the records nobody fetched are not touched.
bool CollectChanges(Store& store)
{
    bool changed = false;
    for (auto& [name, entry] : store.objects)
    {
        entry.object->Flush();
        // Over the record as it was, so fields this game does not know (a later one's) are kept.
        nlohmann::ordered_json record = entry.written.is_object() ? entry.written : nlohmann::ordered_json::object();
        RecordWriter fields(record);
        entry.object->Write(fields);
        if (record != entry.written)
        {
            entry.written = std::move(record);
            if (std::find(store.unannounced.begin(), store.unannounced.end(), name) == store.unannounced.end())
                store.unannounced.push_back(name);
            changed = true;
        }
    }
    return changed;
}

// The records as they stand in the file after the next write.
nlohmann::ordered_json Saves(const Store& store)
{
    nlohmann::ordered_json saves = store.records;
    for (const auto& [name, entry] : store.objects)
        saves[name] = entry.written;
    return saves;
}

std::string Serialise(const Store& store)
{
    // Over the file as it was read, so top-level keys this game does not know are kept.
    return SaveController::FileText(store.file.root, Saves(store));
}
} // namespace

std::string SaveController::FileText(nlohmann::ordered_json root, nlohmann::ordered_json saves)
{
    root["version"] = FILE_VERSION;
    root["saves"] = std::move(saves);
    return root.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void SaveController::Init(bool autoSave, bool clearSave, float overrideTime)
{
    Store& store = TheStore();
    store.autoSave = autoSave;
    store.interval = overrideTime > 0.0f ? overrideTime : DEFAULT_AUTO_SAVE_INTERVAL;
    store.sinceCheck = 0.0f;
    if (engine::World* world = engine::World::Current())
        SaveSystem::Install(*world);
    if (store.initialised)
        return;
    store.initialised = true;
    Load(store);
    if (clearSave)
    {
        store.records = nlohmann::ordered_json::object();
        store.file = FileAsRead{};
        store.dirty = true;
        base::Log::Info("SaveController.Init: save cleared");
    }
}

bool SaveController::IsInitialised()
{
    return TheStore().initialised;
}

SaveObject* SaveController::Find(const std::string& uniqueName, std::type_index type, Factory factory)
{
    Store& store = TheStore();
    if (!store.initialised)
    {
        base::Log::Warning("SaveController: \"" + uniqueName + "\" fetched before Init; loading now");
        Init(true);
    }
    if (const auto it = store.objects.find(uniqueName); it != store.objects.end())
    {
        if (it->second.type == type)
            return it->second.object.get();
        base::Log::Error("SaveController: \"" + uniqueName + "\" is already a record of another type");
        store.strays.push_back(factory());
        return store.strays.back().get();
    }
    std::unique_ptr<SaveObject> object = factory();
    nlohmann::ordered_json written;
    if (const auto record = store.records.find(uniqueName); record != store.records.end())
    {
        base::FieldReader fields(*record, "save \"" + uniqueName + "\"");
        object->Read(fields);
        if (!fields.Ok())
            CopyBeforeReset(store, fields.Error());
        written = *record;
    }
    SaveObject* raw = object.get();
    store.objects.emplace(uniqueName, Entry{std::move(object), type, std::move(written)});
    return raw;
}

bool SaveController::HasSave(const std::string& uniqueName)
{
    const Store& store = TheStore();
    return store.objects.count(uniqueName) > 0 || store.records.contains(uniqueName);
}

namespace
{
// Takes in what became of the writes handed over: a failure is said (throttled) and the save stays
// dirty, so the next check writes again.
void Collect(Store& store)
{
    if (!store.awaiting)
        return;
    const std::optional<base::FileWriter::Outcome> outcome =
        base::FileWriter::Instance().TakeOutcome(store.handedPath);
    if (!outcome)
        return;
    store.awaiting = outcome->version < store.handedVersion;
    if (!outcome->problem.empty())
    {
        store.dirty = true;
        store.writeError.Fail(store.clock, "SaveController.Save: the save could not be written (" + outcome->problem +
                                               "); progress is kept in memory and written when it can be");
        return;
    }
    store.writeError.Clear("SaveController.Save: the save is written again");
}
} // namespace

bool SaveController::Save(bool force)
{
    Store& store = TheStore();
    if (!store.initialised)
        return false;
    if (store.awaiting && store.handedPath != GetFilePath())
        base::FileWriter::Instance().Settle(store.handedPath); // the folder moved: the old write's outcome first
    Collect(store);
    store.dirty |= CollectChanges(store);
    if (!force && !store.dirty)
        return !store.writeError.Failing();
    // The bytes go to the file writer; the frame does not wait for the disk. The records are told
    // as they are handed over, so what listens (the cloud mirror) sees them on the same frame in
    // every run, however long the disk takes.
    store.handedPath = GetFilePath();
    store.handedVersion = base::FileWriter::Instance().Submit(store.handedPath, Serialise(store));
    store.awaiting = true;
    store.dirty = false;
    const std::vector<std::string> written = std::move(store.unannounced);
    store.unannounced.clear();
    for (const std::string& name : written)
        if (const auto it = store.objects.find(name); it != store.objects.end())
            OnRecordWritten().Invoke(name, it->second.written);
    return !store.writeError.Failing();
}

bool SaveController::WriteFailing()
{
    // The run's owner asks at the end: what was handed over is waited for (bounded) first.
    // A write still on its way after the limit (a disk that hangs) is not progress kept.
    Store& store = TheStore();
    if (store.awaiting && !base::FileWriter::Instance().Settle(store.handedPath))
        return true;
    Collect(store);
    return store.writeError.Failing();
}

void SaveController::Update(float unscaledSeconds)
{
    Store& store = TheStore();
    if (!store.initialised || !store.autoSave)
        return;
    store.clock += unscaledSeconds;
    store.sinceCheck += unscaledSeconds;
    Collect(store);
    if (store.sinceCheck + 1e-5f < store.interval)
        return;
    store.sinceCheck = 0.0f;
    Save();
}

std::string SaveController::GetFilePath()
{
    return base::Files::Join(engine::Paths::PersistentDataPath(), FILE_NAME);
}

std::string SaveController::FileProblem(const std::string& path)
{
    nlohmann::ordered_json root;
    bool newer = false;
    const std::string problem = ReadFile(base::StoredFile::Load(path, MAX_FILE_BYTES), root, newer);
    if (newer)
        return "it is of version " + VersionText(root) + ", newer than this game's " + std::to_string(FILE_VERSION);
    return problem;
}

std::string SaveController::KeepFileAside(const std::string& path)
{
    nlohmann::ordered_json root;
    bool newer = false;
    ReadFile(base::StoredFile::Load(path, MAX_FILE_BYTES), root, newer);
    return base::StoredFile::KeepAside(path, newer ? "newer" : "corrupt");
}

nlohmann::ordered_json SaveController::Records()
{
    Store& store = TheStore();
    store.dirty |= CollectChanges(store);
    return Saves(store);
}

void SaveController::Replace(const std::string& name, const nlohmann::ordered_json& record)
{
    Store& store = TheStore();
    store.dirty = true;
    store.records[name] = record;
    const auto it = store.objects.find(name);
    if (it == store.objects.end())
        return;
    base::FieldReader fields(record, "save \"" + name + "\"");
    it->second.object->Read(fields);
    if (!fields.Ok())
        base::Log::Error("SaveController.Replace: " + fields.Error());
}

namespace
{
engine::ServiceSlot<engine::Event<>> onReleasedSlot;
engine::ServiceSlot<engine::Event<const std::string&, const nlohmann::ordered_json&>> onRecordWrittenSlot;
} // namespace

engine::Event<>& SaveController::OnReleased() { return onReleasedSlot.Get(); }

engine::Event<const std::string&, const nlohmann::ordered_json&>& SaveController::OnRecordWritten()
{
    return onRecordWrittenSlot.Get();
}

void SaveController::Release()
{
    OnReleased().Invoke();
    // The next Init reads the file: what this run handed over is on disk first.
    base::FileWriter::Instance().Flush();
    Store& store = TheStore();
    store.objects.clear();
    store.strays.clear();
    store.unannounced.clear();
    store.records = nlohmann::ordered_json::object();
    store.file = FileAsRead{};
    store.dirty = false;
    store.awaiting = false;
    store.writeError = engine::ThrottledError();
    store.clock = 0.0;
    store.initialised = false;
    store.autoSave = false;
    store.sinceCheck = 0.0f;
}

void SaveController::Shutdown()
{
    storeSlot.Shutdown();
    onReleasedSlot.Shutdown();
}

} // namespace gamekit

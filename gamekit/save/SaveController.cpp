#include "gamekit/save/SaveController.h"

#include <map>
#include <vector>

#include "engine/core/Files.h"
#include "engine/core/Paths.h"
#include "engine/core/World.h"
#include "gamekit/save/SaveSystem.h"

namespace gamekit
{
namespace
{
constexpr int FILE_VERSION = 1;

struct Entry
{
    std::unique_ptr<SaveObject> object;
    std::type_index type;
};

struct Store
{
    bool initialised = false;
    bool autoSave = false;
    float interval = SaveController::DEFAULT_AUTO_SAVE_INTERVAL;
    float sinceCheck = 0.0f;
    std::map<std::string, Entry> objects;
    // Records as read from the file (and as last written), in file order, by name.
    nlohmann::ordered_json records = nlohmann::ordered_json::object();
    std::string lastWritten;
    // Objects handed out under a name already taken by another type: never saved.
    std::vector<std::unique_ptr<SaveObject>> strays;
};

Store& TheStore()
{
    static Store store;
    return store;
}

// Reads the file into the store's records; a file that cannot be read as a save is kept aside.
void Load(Store& store)
{
    const std::string path = SaveController::GetFilePath();
    store.records = nlohmann::ordered_json::object();
    store.lastWritten.clear();
    if (!engine::Files::Exists(path))
        return;
    const std::optional<std::string> text = engine::Files::ReadText(path);
    std::string problem;
    nlohmann::ordered_json root;
    if (!text)
        problem = "it cannot be read";
    else
    {
        root = nlohmann::ordered_json::parse(*text, nullptr, false);
        if (root.is_discarded())
            problem = "it is not valid JSON";
        else if (!root.is_object() || !root.contains("saves") || !root["saves"].is_object())
            problem = "it has no \"saves\" object";
    }
    if (!problem.empty())
    {
        const std::string aside = engine::Files::KeepAside(path);
        engine::Log::Error("SaveController.Load: the save file " + path + " is damaged (" + problem +
                           "); kept aside as " + (aside.empty() ? std::string("nothing") : aside) +
                           ", starting from defaults");
        return;
    }
    store.records = root["saves"];
    store.lastWritten = *text;
}

std::string Serialise(Store& store)
{
    nlohmann::ordered_json saves = store.records;
    for (auto& [name, entry] : store.objects)
    {
        entry.object->Flush();
        nlohmann::ordered_json record = nlohmann::ordered_json::object();
        entry.object->Write(record);
        saves[name] = std::move(record);
    }
    nlohmann::ordered_json root = nlohmann::ordered_json::object();
    root["version"] = FILE_VERSION;
    root["saves"] = std::move(saves);
    return root.dump(2);
}
} // namespace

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
        engine::Log::Info("SaveController.Init: save cleared");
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
        engine::Log::Warning("SaveController: \"" + uniqueName + "\" fetched before Init; loading now");
        Init(true);
    }
    if (const auto it = store.objects.find(uniqueName); it != store.objects.end())
    {
        if (it->second.type == type)
            return it->second.object.get();
        engine::Log::Error("SaveController: \"" + uniqueName + "\" is already a record of another type");
        store.strays.push_back(factory());
        return store.strays.back().get();
    }
    std::unique_ptr<SaveObject> object = factory();
    if (const auto record = store.records.find(uniqueName); record != store.records.end())
    {
        engine::FieldReader fields(*record, "save \"" + uniqueName + "\"");
        object->Read(fields);
        if (!fields.Ok())
            engine::Log::Error("SaveController: " + fields.Error() + "; defaults kept");
    }
    SaveObject* raw = object.get();
    store.objects.emplace(uniqueName, Entry{std::move(object), type});
    return raw;
}

bool SaveController::HasSave(const std::string& uniqueName)
{
    const Store& store = TheStore();
    return store.objects.count(uniqueName) > 0 || store.records.contains(uniqueName);
}

bool SaveController::Save(bool force)
{
    Store& store = TheStore();
    if (!store.initialised)
        return false;
    std::string text = Serialise(store);
    if (!force && text == store.lastWritten)
        return true;
    if (!engine::Files::WriteAtomic(GetFilePath(), text))
    {
        engine::Log::Error("SaveController.Save: the save could not be written");
        return false;
    }
    store.lastWritten = std::move(text);
    return true;
}

void SaveController::Update(float unscaledSeconds)
{
    Store& store = TheStore();
    if (!store.initialised || !store.autoSave)
        return;
    store.sinceCheck += unscaledSeconds;
    if (store.sinceCheck + 1e-5f < store.interval)
        return;
    store.sinceCheck = 0.0f;
    Save();
}

std::string SaveController::GetFilePath()
{
    return engine::Files::Join(engine::Paths::PersistentDataPath(), FILE_NAME);
}

engine::Event<>& SaveController::OnReleased()
{
    static engine::Event<> event;
    return event;
}

void SaveController::Release()
{
    OnReleased().Invoke();
    Store& store = TheStore();
    store.objects.clear();
    store.strays.clear();
    store.records = nlohmann::ordered_json::object();
    store.lastWritten.clear();
    store.initialised = false;
    store.autoSave = false;
    store.sinceCheck = 0.0f;
}

} // namespace gamekit

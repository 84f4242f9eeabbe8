#include "engine/core/Preferences.h"

#include <map>
#include <variant>

#include <nlohmann/json.hpp>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"

namespace engine
{
namespace
{
using Value = std::variant<int, float, std::string>;

struct Store
{
    std::map<std::string, Value> values;
    std::string path;
    bool loaded = false;
    bool changed = false;
};

Store& RawStore()
{
    static Store store;
    return store;
}

Store& GetStore()
{
    Store& store = RawStore();
    const std::string path = Files::Join(Paths::PersistentDataPath(), "preferences.json");
    if (store.loaded && store.path == path)
        return store;
    store = Store{};
    store.path = path;
    store.loaded = true;
    std::optional<std::string> text = Files::ReadText(path);
    if (!text)
        return store;
    // Each entry is {"i": int} or {"f": float} or {"s": string}, so types survive a round trip.
    nlohmann::json root = nlohmann::json::parse(*text, nullptr, false);
    bool valid = root.is_object();
    if (valid)
    {
        for (const auto& [key, entry] : root.items())
        {
            if (entry.is_object() && entry.size() == 1 && entry.contains("i") && entry["i"].is_number_integer())
                store.values[key] = entry["i"].get<int>();
            else if (entry.is_object() && entry.size() == 1 && entry.contains("f") && entry["f"].is_number())
                store.values[key] = entry["f"].get<float>();
            else if (entry.is_object() && entry.size() == 1 && entry.contains("s") && entry["s"].is_string())
                store.values[key] = entry["s"].get<std::string>();
            else
                valid = false;
        }
    }
    if (!valid)
    {
        const std::string aside = Files::KeepAside(path);
        Log::Error("Preferences: " + path + " is damaged; kept as " + aside + ", starting with defaults");
        store.values.clear();
    }
    return store;
}

template <class T>
T Get(const std::string& key, const T& fallback)
{
    Store& store = GetStore();
    const auto it = store.values.find(key);
    if (it == store.values.end())
        return fallback;
    if (const T* value = std::get_if<T>(&it->second))
        return *value;
    return fallback;
}

void Set(const std::string& key, Value value)
{
    Store& store = GetStore();
    auto it = store.values.find(key);
    if (it != store.values.end() && it->second == value)
        return;
    store.values[key] = std::move(value);
    store.changed = true;
}
} // namespace

int Preferences::GetInt(const std::string& key, int fallback) { return Get<int>(key, fallback); }
float Preferences::GetFloat(const std::string& key, float fallback) { return Get<float>(key, fallback); }
std::string Preferences::GetString(const std::string& key, const std::string& fallback)
{
    return Get<std::string>(key, fallback);
}
void Preferences::SetInt(const std::string& key, int value) { Set(key, value); }
void Preferences::SetFloat(const std::string& key, float value) { Set(key, value); }
void Preferences::SetString(const std::string& key, const std::string& value) { Set(key, value); }
bool Preferences::HasKey(const std::string& key) { return GetStore().values.contains(key); }

void Preferences::DeleteKey(const std::string& key)
{
    Store& store = GetStore();
    store.changed |= store.values.erase(key) > 0;
}

void Preferences::DeleteAll()
{
    Store& store = GetStore();
    store.changed |= !store.values.empty();
    store.values.clear();
}

void Preferences::Save()
{
    Store& store = GetStore();
    nlohmann::json root = nlohmann::json::object();
    for (const auto& [key, value] : store.values)
    {
        if (const int* i = std::get_if<int>(&value))
            root[key] = {{"i", *i}};
        else if (const float* f = std::get_if<float>(&value))
            root[key] = {{"f", *f}};
        else
            root[key] = {{"s", std::get<std::string>(value)}};
    }
    if (Files::WriteAtomic(store.path, root.dump(1, ' ', false, nlohmann::json::error_handler_t::replace)))
        store.changed = false;
}

void Preferences::FlushIfChanged()
{
    const Store& store = RawStore();
    if (store.loaded && store.changed)
        Save();
}

void Preferences::Reload()
{
    RawStore().loaded = false;
}

} // namespace engine

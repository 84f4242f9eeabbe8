#include "engine/core/Preferences.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <variant>

#include <nlohmann/json.hpp>

#include "base/FieldReader.h"
#include "base/FileWriter.h"
#include "base/Files.h"
#include "base/JsonText.h"
#include "base/Log.h"
#include "base/StoredFile.h"
#include "engine/core/Paths.h"
#include "engine/core/ServiceSlot.h"
#include "engine/core/ThrottledError.h"

namespace engine
{
namespace
{
using Value = std::variant<int, float, std::string>;

struct Store
{
    std::map<std::string, Value> values;
    // What the values take in the file, near enough (EntryBytes), kept within MAX_FILE_BYTES.
    std::uintmax_t bytes = 0;
    std::string path;
    bool loaded = false;
    bool changed = false;
    // Steady-clock second of the last write attempt, for coalescing.
    double lastWrite = -1e9;
    ThrottledError writeError;
    // The last write handed to the file writer, until its outcome is collected.
    std::uint64_t handedVersion = 0;
    bool awaiting = false;
};

double Now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// One entry {"i": int} or {"f": float} or {"s": string}; the problem when it is anything else. An
// "i" that is not a whole number within int's range is refused rather than rounded or narrowed.
std::string ReadEntry(const base::FieldReader& entry, Value& value)
{
    constexpr const char* SHAPE = "is not {\"i\": int}, {\"f\": float} or {\"s\": string}";
    if (!entry.IsObject() || entry.Size() != 1)
        return SHAPE;
    std::string kind;
    entry.EachMember([&](const std::string& name, const base::FieldReader&) {
        kind = name;
        return false;
    });
    const base::FieldReader content = entry.Member(kind);
    if (kind == "i" && content.IsWholeNumber())
    {
        const std::int64_t whole = content.AsWholeNumber();
        if (whole < std::numeric_limits<int>::min() || whole > std::numeric_limits<int>::max())
            return "is an integer beyond the range of int";
        value = static_cast<int>(whole);
        return {};
    }
    if (kind == "f" && content.IsNumber())
    {
        const double number = content.AsNumber();
        if (!(std::abs(number) <= std::numeric_limits<float>::max()))
            return "is a number beyond the range of float";
        value = static_cast<float>(number);
        return {};
    }
    if (kind == "s" && content.IsText())
    {
        value = content.AsText();
        return {};
    }
    return SHAPE;
}

// The bytes one entry takes in the written file: its key and value as JSON and the entry's frame.
std::uintmax_t EntryBytes(const std::string& key, const Value& value)
{
    constexpr std::uintmax_t FRAME = 20; // indentation, the shape's letter, braces, colons, commas, line ends (17)
    const auto dumped = [](const nlohmann::json& json) {
        return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).size();
    };
    std::uintmax_t bytes = FRAME + dumped(key);
    if (const std::string* text = std::get_if<std::string>(&value))
        return bytes + dumped(*text);
    if (const float* number = std::get_if<float>(&value))
        return bytes + dumped(*number);
    return bytes + dumped(std::get<int>(value));
}

ServiceSlot<Store> storeSlot;

Store& RawStore() { return storeSlot.Get(); }

Store& GetStore()
{
    Store& store = RawStore();
    const std::string path = base::Files::Join(Paths::PersistentDataPath(), "preferences.json");
    if (store.loaded && store.path == path)
        return store;
    store = Store{};
    store.path = path;
    store.loaded = true;
    const base::StoredFile file = base::StoredFile::Load(path, Preferences::MAX_FILE_BYTES);
    if (file.outcome == base::StoredFile::Outcome::Missing)
        return store;
    nlohmann::ordered_json root;
    const base::FieldReader fields(root, path);
    std::string problem = file.problem;
    if (file.Read())
    {
        if (base::Result<nlohmann::ordered_json> parsed = base::JsonText::Parse(file.contents); !parsed)
            problem = parsed.error;
        else if (root = std::move(*parsed.value); !fields.IsObject())
            problem = "it is not an object";
    }
    // In the order of the keys, as the store keeps them, so the first damaged entry is the one named.
    std::map<std::string, base::FieldReader> entries;
    fields.EachMember([&](const std::string& key, const base::FieldReader& entry) {
        entries.insert_or_assign(key, entry);
        return true;
    });
    if (problem.empty())
    {
        for (const auto& [key, entry] : entries)
        {
            Value value;
            if (const std::string wrong = ReadEntry(entry, value); !wrong.empty())
            {
                problem = "\"" + key + "\" " + wrong;
                break;
            }
            store.bytes += EntryBytes(key, value);
            store.values[key] = std::move(value);
        }
    }
    if (!problem.empty())
    {
        const std::string aside = base::StoredFile::KeepAside(path);
        base::Log::Error("Preferences: " + path + " is damaged (" + problem + "); kept as " + aside +
                   ", starting with defaults");
        store.values.clear();
        store.bytes = 0;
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
    // There is no conversion between types. After SetInt("volume", 1), GetFloat("volume", 0.5f)
    // returns 0.5, although HasKey is true.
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
    const std::uintmax_t before = it != store.values.end() ? EntryBytes(key, it->second) : 0;
    const std::uintmax_t bytes = store.bytes - before + EntryBytes(key, value);
    if (bytes > Preferences::MAX_FILE_BYTES)
    {
        base::Log::Error("Preferences: \"" + key + "\" is not changed: the preferences would be more than " +
                   std::to_string(Preferences::MAX_FILE_BYTES) + " bytes, the limit of " + store.path);
        return;
    }
    store.bytes = bytes;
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
    const auto it = store.values.find(key);
    if (it == store.values.end())
        return;
    store.bytes -= EntryBytes(key, it->second);
    store.values.erase(it);
    store.changed = true;
}

void Preferences::DeleteAll()
{
    Store& store = GetStore();
    store.changed |= !store.values.empty();
    store.values.clear();
    store.bytes = 0;
}

namespace
{
// Takes in what became of the writes handed over: a failure is said (throttled) and the values stay
// marked as changed, so the next flush writes again.
void Collect(Store& store)
{
    if (!store.awaiting)
        return;
    const std::optional<base::FileWriter::Outcome> outcome = base::FileWriter::Instance().TakeOutcome(store.path);
    if (!outcome)
        return;
    store.awaiting = outcome->version < store.handedVersion;
    if (!outcome->problem.empty())
    {
        store.changed = true;
        store.writeError.Fail(Now(), "Preferences.Save: the preferences could not be written (" + outcome->problem +
                                         "); trying again");
        return;
    }
    store.writeError.Clear("Preferences.Save: the preferences are written again");
}
} // namespace

void Preferences::Save()
{
    Store& store = GetStore();
    Collect(store);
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
    store.lastWrite = Now();
    // Serialised here, written, synced and renamed by the file writer's thread.
    store.handedVersion =
        base::FileWriter::Instance().Submit(store.path, root.dump(1, ' ', false, nlohmann::json::error_handler_t::replace));
    store.awaiting = true;
    store.changed = false;
}

bool Preferences::SaveAndWait(double limitSeconds)
{
    Save();
    const bool written = base::FileWriter::Instance().Settle(RawStore().path, limitSeconds);
    Collect(RawStore());
    return written && !RawStore().writeError.Failing();
}

// Ignores the write interval, unlike FlushIfChanged.
void Preferences::SaveIfChanged()
{
    const Store& store = RawStore();
    if (store.loaded && store.changed)
        Save();
}

void Preferences::FlushIfChanged()
{
    Store& store = RawStore();
    if (!store.loaded)
        return;
    Collect(store);
    if (store.changed && Now() - store.lastWrite >= MIN_WRITE_INTERVAL)
        Save();
}

bool Preferences::WriteFailing()
{
    // The run's owner asks at the end: what was handed over is waited for (bounded) first.
    // A write still on its way after the limit (a disk that hangs) is not progress kept.
    Store& store = RawStore();
    if (store.awaiting && !base::FileWriter::Instance().Settle(store.path))
        return true;
    Collect(store);
    return store.writeError.Failing();
}

void Preferences::Shutdown()
{
    // What changed since the last write goes to the file writer, whose own shutdown waits for it.
    SaveIfChanged();
    storeSlot.Shutdown();
}

void Preferences::Reload()
{
    // The next access reads the file: what was handed over is on disk first.
    if (RawStore().awaiting)
        base::FileWriter::Instance().Settle(RawStore().path);
    RawStore().loaded = false;
}

} // namespace engine

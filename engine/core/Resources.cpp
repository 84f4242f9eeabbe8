/*
 * Finds authored files under the data folder and serves them as text, bytes, JSON or templates.
 * Each form builds on a simpler one: LoadTemplate uses LoadJson, which parses what LoadText read
 * from the path FindFile chose. Text and finished templates are cached by the path as given, while
 * parsed JSON and failures are not, so a missing file is looked for again on the next call. Cached
 * entries hide later changes on disk until ClearCache.
 */
#include "engine/core/Resources.h"

#include <mutex>
#include <unordered_map>

#include "base/Files.h"
#include "base/JsonText.h"
#include "base/Log.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Paths.h"
#include "engine/core/ServiceSlot.h"

namespace engine
{
namespace
{
struct Cache
{
    std::unordered_map<std::string, std::string> texts;
    std::unordered_map<std::string, std::shared_ptr<const ObjectTemplate>> templates;
};

ServiceSlot<Cache> cacheSlot;

Cache& GetCache() { return cacheSlot.Get(); }
} // namespace

std::optional<std::string> Resources::FindFile(const std::string& path, std::initializer_list<const char*> extensions)
{
    const std::string base = base::Files::Join(Paths::DataPath(), path);
    for (const char* extension : extensions)
    {
        std::string candidate = base + extension;
        if (base::Files::Exists(candidate))
            return candidate;
    }
    return std::nullopt;
}

std::optional<std::string> Resources::LoadText(const std::string& path)
{
    Cache& cache = GetCache();
    if (const auto it = cache.texts.find(path); it != cache.texts.end())
        return it->second;
    // The order decides: if both "a.json" and "a.txt" exist, "a" gives the JSON file. The empty
    // extension comes last and accepts a path that already carries its own.
    const std::optional<std::string> file = FindFile(path, {".json", ".txt", ".csv", ".bytes", ""});
    if (!file)
        return std::nullopt;
    std::optional<std::string> text = base::Files::ReadText(*file);
    if (text)
        cache.texts[path] = *text;
    return text;
}

std::optional<std::vector<std::uint8_t>> Resources::LoadBytes(const std::string& path)
{
    std::optional<std::string> text = LoadText(path);
    if (!text)
        return std::nullopt;
    // Copies the characters unchanged, so bytes share the text cache.
    return std::vector<std::uint8_t>(text->begin(), text->end());
}

std::optional<nlohmann::ordered_json> Resources::LoadJson(const std::string& path)
{
    const std::optional<std::string> text = LoadText(path);
    if (!text)
    {
        base::Log::Error("Resources.LoadJson: no resource \"" + path + "\"");
        return std::nullopt;
    }
    base::Result<nlohmann::ordered_json> json = base::JsonText::Parse(*text);
    if (!json)
    {
        base::Log::Error("Resources.LoadJson: \"" + path + "\": " + json.error);
        return std::nullopt;
    }
    return std::move(json.value);
}

std::shared_ptr<const ObjectTemplate> Resources::LoadTemplate(const std::string& path)
{
    Cache& cache = GetCache();
    if (const auto it = cache.templates.find(path); it != cache.templates.end())
        return it->second;
    const std::optional<nlohmann::ordered_json> description = LoadJson(path);
    if (!description)
        return nullptr;
    base::Result<std::shared_ptr<ObjectTemplate>> made = ObjectTemplate::FromJson(*description, path);
    if (!made)
    {
        base::Log::Error("Resources.LoadTemplate: \"" + path + "\": " + made.error);
        return nullptr;
    }
    // The cache shares ownership with callers, so a template still in use outlives ClearCache.
    cache.templates[path] = *made.value;
    return *made.value;
}

void Resources::ClearCache() { cacheSlot.Shutdown(); }

} // namespace engine

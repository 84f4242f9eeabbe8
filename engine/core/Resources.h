#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine
{

class ObjectTemplate;

/// Authored resources by path without extension, relative to the data folder ("Levels/Level_00").
/// Text, JSON and templates are cached after the first load; other modules (textures, sounds) find
/// their files here too.
class Resources
{
public:
    /// The full file path of a resource with one of the extensions, or nothing when absent.
    static std::optional<std::string> FindFile(const std::string& path, std::initializer_list<const char*> extensions);
    /// A text resource: .json, .txt, .csv, .bytes or no extension.
    static std::optional<std::string> LoadText(const std::string& path);
    static std::optional<std::vector<std::uint8_t>> LoadBytes(const std::string& path);
    /// A JSON resource, insertion order kept; a missing or malformed file is logged and gives nothing.
    static std::optional<nlohmann::ordered_json> LoadJson(const std::string& path);
    /// A scene-object template; nothing (and a logged error) when missing or malformed.
    static std::shared_ptr<const ObjectTemplate> LoadTemplate(const std::string& path);
    /// Forgets every cached resource (after the data folder changed).
    static void ClearCache();
};

} // namespace engine

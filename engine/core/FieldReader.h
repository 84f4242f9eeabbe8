#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

namespace engine
{

/// Reads typed fields out of an authored JSON object and remembers the first problem, named by
/// file and field ("Levels/Level_03: placements[2].rotation: expected 3 numbers"), so loaders can
/// read everything in a row and check once at the end.
class FieldReader
{
public:
    FieldReader(const nlohmann::ordered_json& object, std::string where);

    /// A reader for a nested object or array element, with the path extended.
    FieldReader Child(const std::string& key) const;
    FieldReader Element(std::size_t index) const;

    bool Has(const std::string& key) const;
    float Float(const std::string& key, float fallback);
    /// A required float: a missing field is an error.
    float RequiredFloat(const std::string& key);
    int Int(const std::string& key, int fallback);
    int RequiredInt(const std::string& key);
    bool Bool(const std::string& key, bool fallback);
    std::string String(const std::string& key, const std::string& fallback);
    std::string RequiredString(const std::string& key);
    glm::vec2 Vec2(const std::string& key, const glm::vec2& fallback);
    glm::vec3 Vec3(const std::string& key, const glm::vec3& fallback);
    /// A colour as "#RRGGBB", "#RRGGBBAA" or [r, g, b(, a)] in 0..1.
    glm::vec4 Color(const std::string& key, const glm::vec4& fallback);
    /// The size of an array field (0 and an error when it is not an array; 0 when absent and optional).
    std::size_t ArraySize(const std::string& key, bool required);

    /// Records a problem found by the caller (a range check, an unknown id).
    void Fail(const std::string& key, const std::string& problem);
    bool Ok() const { return error->empty(); }
    const std::string& Error() const { return *error; }
    const nlohmann::ordered_json& Json() const { return *object; }
    const std::string& Where() const { return where; }

private:
    FieldReader(const nlohmann::ordered_json* json, std::string path, std::shared_ptr<std::string> sharedError);
    const nlohmann::ordered_json* Find(const std::string& key, bool required);

    const nlohmann::ordered_json* object;
    std::string where;
    std::shared_ptr<std::string> error;
};

/// Parses a colour text "#RRGGBB" or "#RRGGBBAA"; false when malformed.
bool ParseHexColor(const std::string& text, glm::vec4& color);

} // namespace engine

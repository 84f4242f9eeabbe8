#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

namespace game
{

/// Authored data documents keep their members in the order they were written.
using Json = nlohmann::ordered_json;

/// Reads the fields of one authored JSON document with type and range checks.
///
/// The first fault is kept as "<file>: <field>: <what is wrong>" and every read after it fails at once,
/// so a loader can read a whole record and look at Failed() when it is done. Field paths are written
/// the way an author finds them in the file: "props[12].position".
class DataReader
{
public:
    /// `label` names the document in messages, normally its resource path ("Levels/Level_03").
    explicit DataReader(std::string_view label);

    /// Parses `text` into `out`; a syntax error becomes the fault. Never throws.
    bool Parse(std::string_view text, Json& out);

    /// True once a fault has been recorded.
    bool Failed() const { return !error.empty(); }
    /// The recorded fault, empty while there is none.
    const std::string& Error() const { return error; }
    /// The label given at construction.
    const std::string& Label() const { return label; }

    /// Records a fault at `field` unless one is recorded already; always returns false.
    bool Fail(std::string_view field, std::string_view message);

    /// "path.key", or just "key" at the top of the document.
    static std::string Field(std::string_view path, std::string_view key);
    /// "path[index]".
    static std::string Element(std::string_view path, std::size_t index);

    /// Checks that `value` is an object; `field` names it.
    bool ExpectObject(const Json& value, std::string_view field);
    /// The member `key` of the object `object` (named `path`), or nullptr with a fault when it is missing.
    const Json* Require(const Json& object, std::string_view path, std::string_view key);
    /// True when the object has the member; an absent optional field keeps its default.
    static bool Has(const Json& object, std::string_view key);

    // Typed member reads. Each returns false (recording a fault) when the member is missing, of the
    // wrong type, not finite or outside [min, max].
    bool ReadInt(const Json& object, std::string_view path, std::string_view key, int32_t& out,
                 int64_t min = INT32_MIN, int64_t max = INT32_MAX);
    bool ReadFloat(const Json& object, std::string_view path, std::string_view key, float& out, float min,
                   float max);
    bool ReadBool(const Json& object, std::string_view path, std::string_view key, bool& out);
    bool ReadString(const Json& object, std::string_view path, std::string_view key, std::string& out,
                    bool allowEmpty = true);
    /// A 2-vector written as [x, y]; every component within [min, max].
    bool ReadVec2(const Json& object, std::string_view path, std::string_view key, glm::vec2& out, float min,
                  float max);
    /// A 3-vector written as [x, y, z]; every component within [min, max].
    bool ReadVec3(const Json& object, std::string_view path, std::string_view key, glm::vec3& out, float min,
                  float max);
    /// Like ReadVec3, but an absent member keeps `out` as it is and is no fault.
    bool ReadOptionalVec3(const Json& object, std::string_view path, std::string_view key, glm::vec3& out,
                          float min, float max)
    {
        return !Has(object, key) || ReadVec3(object, path, key, out, min, max);
    }
    /// An RGBA colour written as [r, g, b] or [r, g, b, a], components 0..1; alpha defaults to 1.
    bool ReadColor(const Json& object, std::string_view path, std::string_view key, glm::vec4& out);
    /// A resource path without extension ("Levels/Level_00"): letters, digits, '_', '-' and '/' between
    /// names, never absolute and never climbing out with "..".
    bool ReadResourcePath(const Json& object, std::string_view path, std::string_view key, std::string& out);
    /// A name out of `names`; `out` receives its position in the list.
    bool ReadEnum(const Json& object, std::string_view path, std::string_view key,
                  std::initializer_list<std::string_view> names, int& out);
    bool ReadEnum(const Json& object, std::string_view path, std::string_view key,
                  std::span<const std::string_view> names, int& out);
    /// The member `key` as an array of at least `minCount` elements, or nullptr with a fault.
    const Json* ReadArray(const Json& object, std::string_view path, std::string_view key,
                          std::size_t minCount = 0);
    /// The member `key` as an object, or nullptr with a fault.
    const Json* ReadObject(const Json& object, std::string_view path, std::string_view key);

    // The same checks on a bare value (an array element); `field` names it.
    bool IntValue(const Json& value, std::string_view field, int32_t& out, int64_t min, int64_t max);
    bool FloatValue(const Json& value, std::string_view field, float& out, float min, float max);
    bool StringValue(const Json& value, std::string_view field, std::string& out, bool allowEmpty);
    bool ResourcePathValue(const Json& value, std::string_view field, std::string& out);
    bool Vec3Value(const Json& value, std::string_view field, glm::vec3& out, float min, float max);
    bool ColorValue(const Json& value, std::string_view field, glm::vec4& out);

private:
    bool Components(const Json& value, std::string_view field, std::size_t minCount, std::size_t maxCount,
                    float* out, float min, float max);

    std::string label;
    std::string error;
};

} // namespace game

#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

namespace base
{

/// Authored documents keep their members in the order they were written.
using Json = nlohmann::ordered_json;

/// The one reader of authored JSON: component fields, templates, materials and every data document.
///
/// It keeps the first problem as "<file>: <field>: <what is wrong>" ("Levels/Level_03: props[12].position[0]:
/// 1e+06 must lie within [-10000, 10000]"), so a loader reads a whole record and looks at Ok() when it is
/// done. Field paths are written the way an author finds them in the file: "props[12].position".
///
/// Two ways of reading share the checks, the message format and the colour grammar:
/// - lookups with a fallback on the object the reader stands on (`Float("speed", 1)`), with `Child` and
///   `Element` readers that extend the path and share the first problem; each lookup reads its own field
///   even after a problem elsewhere, so a component keeps its good fields;
/// - required reads of a member of any object below the document (`ReadFloat(object, path, key, ...)`),
///   with range, enum and resource-path checks; `path` is the field path of `object`. These fail at once
///   after the first problem.
///
/// A colour is "#RRGGBB", "#RRGGBBAA" or [r, g, b] / [r, g, b, a] with every component within 0..1
/// (alpha 1 when left out). Never throws.
class FieldReader
{
public:
    static constexpr float FLOAT_MAX = std::numeric_limits<float>::max();

    /// A reader of a whole document; `label` names it in messages, normally its resource path.
    explicit FieldReader(std::string_view label);
    /// A reader standing on `object` (an object or an array), found at `path` in the document `label`.
    FieldReader(const nlohmann::ordered_json& object, std::string_view label, std::string_view path = "");
    /// The reader keeps a pointer to the object it stands on, so it cannot stand on a temporary.
    FieldReader(nlohmann::ordered_json&& object, std::string_view label, std::string_view path = "") = delete;

    // ---- State and messages -------------------------------------------------------------------------

    /// Parses `text` into `out`; a syntax error becomes the problem. Never throws.
    bool Parse(std::string_view text, nlohmann::ordered_json& out);
    bool Ok() const { return state->error.empty(); }
    bool Failed() const { return !Ok(); }
    /// The first problem, empty while there is none.
    const std::string& Error() const { return state->error; }
    /// The document's name given at construction.
    const std::string& Label() const { return state->label; }
    /// The field path of the object this reader stands on ("" at the top of the document).
    const std::string& Path() const { return path; }
    /// "<file>: <path>" (just "<file>" at the top), for messages of the caller's own.
    std::string Where() const;
    /// The object this reader stands on.
    const nlohmann::ordered_json& Json() const { return *object; }

    /// Records a problem at `field` (relative to this reader's path; "" names the object itself) unless one
    /// is recorded already; always returns false.
    bool Fail(std::string_view field, std::string_view message);

    /// "path.key", or just "key" at the top of the document.
    static std::string Field(std::string_view path, std::string_view key);
    /// "path[index]".
    static std::string Element(std::string_view path, std::size_t index);

    // ---- Lookups with a fallback on the object this reader stands on ---------------------------------

    /// A reader for the member `key` (an empty object when it is absent), with the path extended.
    FieldReader Child(const std::string& key) const;
    /// A reader for the element `index` of the array this reader stands on; a problem unless it is an object.
    FieldReader Element(std::size_t index) const;

    bool Has(const std::string& key) const;
    /// The member as a float within [min, max]; absent gives `fallback`, a wrong value a problem and `fallback`.
    float Float(const std::string& key, float fallback, float min = -FLOAT_MAX, float max = FLOAT_MAX);
    /// A required float: a missing member is a problem.
    float RequiredFloat(const std::string& key);
    int Int(const std::string& key, int fallback, std::int64_t min = INT32_MIN, std::int64_t max = INT32_MAX);
    int RequiredInt(const std::string& key);
    bool Bool(const std::string& key, bool fallback);
    std::string String(const std::string& key, const std::string& fallback);
    std::string RequiredString(const std::string& key);
    glm::vec2 Vec2(const std::string& key, const glm::vec2& fallback);
    glm::vec3 Vec3(const std::string& key, const glm::vec3& fallback);
    /// Four numbers (margins, rectangles).
    glm::vec4 Vec4(const std::string& key, const glm::vec4& fallback);
    /// A colour in the reader's colour grammar.
    glm::vec4 Color(const std::string& key, const glm::vec4& fallback);
    /// The size of an array member (0 and a problem when it is not an array; 0 when absent and optional).
    std::size_t ArraySize(const std::string& key, bool required);

    // ---- Probes: what a value is, recording nothing, for a loader that words its own messages ---------

    /// A reader standing on the member `key` whatever it is (null when absent), the path extended.
    FieldReader Member(const std::string& key) const;
    /// A reader standing on the element `index` whatever it is (null when out of range).
    FieldReader Item(std::size_t index) const;
    bool IsAbsent() const { return object->is_null(); }
    bool IsObject() const { return object->is_object(); }
    bool IsArray() const { return object->is_array(); }
    bool IsText() const { return object->is_string(); }
    /// Any number, whole or not (finite or not: the caller checks).
    bool IsNumber() const { return object->is_number(); }
    bool IsWholeNumber() const { return object->is_number_integer(); }
    bool IsFlag() const { return object->is_boolean(); }
    /// The elements of an array or the members of an object; 0 for anything else.
    std::size_t Size() const;
    /// Calls `visit(name, member)` for each member of an object in the order they were written (nothing
    /// for anything else) until it returns false.
    void EachMember(const std::function<bool(const std::string&, const FieldReader&)>& visit) const;
    /// The value as a text, number, whole number (one beyond int64 as its largest) or flag; the type's
    /// empty value when it is another.
    std::string AsText() const;
    double AsNumber() const;
    std::int64_t AsWholeNumber() const;
    bool AsFlag() const;
    /// The value written as JSON, for a message.
    std::string Dump() const;

    // ---- Required reads of a member of `object`, found at `path` ---------------------------------------
    // Each returns false (recording a problem) when the member is missing, of the wrong type, not finite
    // or outside [min, max].

    /// Checks that `value` is an object; `field` names it.
    bool ExpectObject(const nlohmann::ordered_json& value, std::string_view field);
    /// The member `key` of `object`, or nullptr with a problem when it is missing.
    const nlohmann::ordered_json* Require(const nlohmann::ordered_json& object, std::string_view path,
                                          std::string_view key);
    /// True when `object` has the member; an absent optional member keeps its default.
    static bool Has(const nlohmann::ordered_json& object, std::string_view key);

    bool ReadInt(const nlohmann::ordered_json& object, std::string_view path, std::string_view key, int32_t& out,
                 int64_t min = INT32_MIN, int64_t max = INT32_MAX);
    bool ReadFloat(const nlohmann::ordered_json& object, std::string_view path, std::string_view key, float& out,
                   float min, float max);
    bool ReadBool(const nlohmann::ordered_json& object, std::string_view path, std::string_view key, bool& out);
    bool ReadString(const nlohmann::ordered_json& object, std::string_view path, std::string_view key,
                    std::string& out, bool allowEmpty = true);
    /// A 2-vector written as [x, y]; every component within [min, max].
    bool ReadVec2(const nlohmann::ordered_json& object, std::string_view path, std::string_view key, glm::vec2& out,
                  float min, float max);
    /// A 3-vector written as [x, y, z]; every component within [min, max].
    bool ReadVec3(const nlohmann::ordered_json& object, std::string_view path, std::string_view key, glm::vec3& out,
                  float min, float max);
    /// Like ReadVec3, but an absent member keeps `out` as it is and is no problem.
    bool ReadOptionalVec3(const nlohmann::ordered_json& object, std::string_view path, std::string_view key,
                          glm::vec3& out, float min, float max)
    {
        return !Has(object, key) || ReadVec3(object, path, key, out, min, max);
    }
    /// A colour in the reader's colour grammar.
    bool ReadColor(const nlohmann::ordered_json& object, std::string_view path, std::string_view key, glm::vec4& out);
    /// A resource path without extension ("Levels/Level_00"): letters, digits, '_', '-' and '/' between
    /// names, never absolute and never climbing out with "..".
    bool ReadResourcePath(const nlohmann::ordered_json& object, std::string_view path, std::string_view key,
                          std::string& out);
    /// A name out of `names`; `out` receives its position in the list.
    bool ReadEnum(const nlohmann::ordered_json& object, std::string_view path, std::string_view key,
                  std::initializer_list<std::string_view> names, int& out);
    bool ReadEnum(const nlohmann::ordered_json& object, std::string_view path, std::string_view key,
                  std::span<const std::string_view> names, int& out);
    /// The member `key` as an array of at least `minCount` elements, or nullptr with a problem.
    const nlohmann::ordered_json* ReadArray(const nlohmann::ordered_json& object, std::string_view path,
                                            std::string_view key, std::size_t minCount = 0);
    /// The member `key` as an object, or nullptr with a problem.
    const nlohmann::ordered_json* ReadObject(const nlohmann::ordered_json& object, std::string_view path,
                                             std::string_view key);

    // ---- The same checks on a bare value (an array element); `field` names it -------------------------

    bool IntValue(const nlohmann::ordered_json& value, std::string_view field, int32_t& out, int64_t min, int64_t max);
    bool FloatValue(const nlohmann::ordered_json& value, std::string_view field, float& out, float min, float max);
    bool StringValue(const nlohmann::ordered_json& value, std::string_view field, std::string& out, bool allowEmpty);
    bool ResourcePathValue(const nlohmann::ordered_json& value, std::string_view field, std::string& out);
    bool Vec3Value(const nlohmann::ordered_json& value, std::string_view field, glm::vec3& out, float min, float max);
    bool ColorValue(const nlohmann::ordered_json& value, std::string_view field, glm::vec4& out);

private:
    struct State
    {
        std::string label;
        std::string error;
    };

    FieldReader(const nlohmann::ordered_json* json, std::string childPath, std::shared_ptr<State> shared);
    const nlohmann::ordered_json* Find(const std::string& key) const;
    bool CheckInt(const nlohmann::ordered_json& value, std::string_view field, int32_t& out, int64_t min, int64_t max);
    bool CheckFloat(const nlohmann::ordered_json& value, std::string_view field, float& out, float min, float max);
    bool CheckString(const nlohmann::ordered_json& value, std::string_view field, std::string& out, bool allowEmpty);
    bool CheckResourcePath(const nlohmann::ordered_json& value, std::string_view field, std::string& out);
    bool CheckVec3(const nlohmann::ordered_json& value, std::string_view field, glm::vec3& out, float min, float max);
    bool CheckColor(const nlohmann::ordered_json& value, std::string_view field, glm::vec4& out);
    bool Components(const nlohmann::ordered_json& value, std::string_view field, std::size_t minCount,
                    std::size_t maxCount, float* out, float min, float max);

    const nlohmann::ordered_json* object;
    std::string path;
    std::shared_ptr<State> state;
};

/// Parses a colour text "#RRGGBB" or "#RRGGBBAA"; false when malformed.
bool ParseHexColor(std::string_view text, glm::vec4& color);

} // namespace base

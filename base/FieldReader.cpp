/*
 * Reads typed values out of a parsed JSON document and turns the first mismatch into one message
 * naming document and field. A reader pairs a borrowed pointer to a JSON value with its path;
 * readers derived from it share one State, so a problem found deep down shows up at the root.
 * Lookups with a fallback go through Find to the Check* functions, while required reads go through
 * Require, which gives up once a problem is recorded. Both routes end in Fail, which ignores later
 * problems. The JSON must outlive every reader standing on it.
 */
#include "base/FieldReader.h"

#include <cmath>
#include <sstream>

#include "base/JsonText.h"

namespace base
{
namespace
{
using nlohmann::ordered_json;

// Stands in for an absent object. It is a function-local static because readers keep its address,
// so it has to exist for as long as any reader may use it.
const ordered_json& EmptyObject()
{
    static const ordered_json empty = ordered_json::object();
    return empty;
}

// Stands in for an absent value of unknown type. A default-constructed JSON value is null, which
// is what makes IsAbsent() true for the probes; EmptyObject() there would look like a member that
// had been written as {}.
const ordered_json& Null()
{
    static const ordered_json null;
    return null;
}

// Values in messages are written as the author wrote them, not with float noise, and cut short.
std::string Describe(const ordered_json& value)
{
    // Replace bad UTF-8 rather than throw: the value may come from a document built in memory.
    std::string text = value.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
    // Counted in bytes of the dumped text, quotes and brackets included. A dump of 40 bytes is
    // shown whole; one of 41 becomes its first 40 bytes plus "...", so a huge array cannot flood a
    // message.
    constexpr std::size_t MAX_SHOWN = 40;
    if (text.size() > MAX_SHOWN)
        text = text.substr(0, MAX_SHOWN) + "...";
    return text;
}

// Uses a stream because its default format drops trailing zeros: 10000 prints as "10000", where
// std::to_string on a double would print "10000.000000".
std::string RangeText(double min, double max)
{
    std::ostringstream out;
    out << "must lie within [" << min << ", " << max << "]";
    return out.str();
}

// Kept apart from RangeText because going through double would lose digits of large 64-bit bounds.
std::string IntRangeText(std::int64_t min, std::int64_t max)
{
    return "must lie within [" + std::to_string(min) + ", " + std::to_string(max) + "]";
}

// "path" joined with a field relative to it: "a.b", "a[2]", or either alone.
std::string Join(std::string_view path, std::string_view field)
{
    if (path.empty())
        return std::string(field);
    if (field.empty())
        return std::string(path);
    std::string joined(path);
    // An index attaches without a dot. Join("props", "[2]") gives "props[2]", while
    // Join("props[2]", "position") gives "props[2].position".
    if (field.front() != '[')
        joined += '.';
    joined += field;
    return joined;
}

// The value 0 to 15 of one hex digit in either case, or -1 for any other character, so callers can
// test for a negative result. 'c' gives 2 + 10 = 12.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Shared by both rejections in CheckColor, so a malformed text and a malformed array are answered
// with the same description of what is accepted.
constexpr const char* COLOR_GRAMMAR = "must be a colour (\"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b(, a)] within [0, 1])";
} // namespace

bool ParseHexColor(std::string_view text, glm::vec4& color)
{
    // The length is tested before text[0] is read, so an empty text is rejected without indexing
    // into it.
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
        return false;
    // Alpha starts at 1 because a seven-character text has no fourth pair to overwrite it.
    float channels[4] = {0, 0, 0, 1};
    // Each step takes one pair of digits after the '#'. With 7 characters i runs over 0, 1, 2;
    // with 9 it also reaches 3, whose pair sits at positions 7 and 8.
    for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i)
    {
        const int high = HexDigit(text[1 + i * 2]);
        const int low = HexDigit(text[2 + i * 2]);
        if (high < 0 || low < 0)
            return false;
        // Dividing by 255 maps FF to exactly 1. "80" is 8 * 16 + 0 = 128, giving about 0.502.
        channels[i] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    // Assigned after every digit has passed, so a malformed text leaves the caller's colour as it
    // was.
    color = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

// ---- State and messages ---------------------------------------------------------------------------------

FieldReader::FieldReader(std::string_view label)
    : FieldReader(&EmptyObject(), "", std::make_shared<State>(State{std::string(label), {}}))
{
}

// Keeps the address of the JSON instead of copying it. Delegation has finished setting up path and
// state by the time the body runs, so Fail can already be used there. With a scalar the reader
// still exists but is failed, and lookups by key on it find nothing.
FieldReader::FieldReader(const ordered_json& json, std::string_view label, std::string_view objectPath)
    : FieldReader(&json, std::string(objectPath), std::make_shared<State>(State{std::string(label), {}}))
{
    if (!json.is_object() && !json.is_array())
        Fail("", "must be an object, not " + Describe(json));
}

// Every other constructor and derived reader ends here. The pointer must not be null, since the
// methods dereference it unchecked; callers pass EmptyObject() or Null() for something absent.
// Handing over an existing State is what links a derived reader to its parent's error.
FieldReader::FieldReader(const ordered_json* json, std::string childPath, std::shared_ptr<State> shared)
    : object(json), path(std::move(childPath)), state(std::move(shared))
{
}

// The reader does not move onto the parsed document: it goes on standing where it stood, and the
// caller passes `out` to the required reads or builds a new reader on it. On a syntax error `out`
// becomes null. Success returns true even if the reader had failed before.
bool FieldReader::Parse(std::string_view text, ordered_json& out)
{
    Result<ordered_json> parsed = JsonText::Parse(text);
    out = parsed ? std::move(*parsed.value) : ordered_json();
    return parsed.Ok() || Fail("", parsed.error);
}

std::string FieldReader::Where() const { return path.empty() ? state->label : state->label + ": " + path; }

bool FieldReader::Fail(std::string_view field, std::string_view message)
{
    // First problem wins across all readers sharing the State. Later ones are often consequences
    // of it, and an unconditional write would hide the cause.
    if (!state->error.empty())
        return false;
    const std::string joined = Join(path, field);
    // The separator alone makes the error non-empty, so Ok() turns false even with an empty label
    // and an empty message.
    state->error = state->label + ": ";
    if (!joined.empty())
        state->error += joined + ": ";
    state->error += message;
    return false;
}

// Builds the path of a member for the required reads. The result is still relative to this reader,
// because Fail puts the reader's own path in front; passing an already complete path from a reader
// below the top would repeat that prefix.
std::string FieldReader::Field(std::string_view objectPath, std::string_view key)
{
    if (objectPath.empty())
        return std::string(key);
    std::string field(objectPath);
    field += '.';
    field += key;
    return field;
}

std::string FieldReader::Element(std::string_view objectPath, std::size_t index)
{
    std::string field(objectPath);
    field += '[';
    field += std::to_string(index);
    field += ']';
    return field;
}

// ---- Lookups with a fallback ----------------------------------------------------------------------------

FieldReader FieldReader::Child(const std::string& key) const
{
    // An absent member and one of the wrong type both stay silent here. The first gives an empty
    // object, the second is stood on as it is, and in both cases lookups by key find nothing and
    // return their fallbacks.
    const ordered_json* child = Find(key);
    return FieldReader(child != nullptr ? child : &EmptyObject(), Join(path, key), state);
}

FieldReader FieldReader::Element(std::size_t index) const
{
    // An index out of range, or a reader not on an array, falls back to the empty object and so
    // passes the object test below without a problem. A present element that is a number or text
    // is reported under its own index.
    const bool inside = object->is_array() && index < object->size();
    const ordered_json* child = inside ? &(*object)[index] : &EmptyObject();
    FieldReader reader(child, Element(path, index), state);
    // Reported through the new reader so that the path includes the index. The shared State makes
    // this reader fail as well, although the method is const.
    if (!child->is_object())
        reader.Fail("", "must be an object, not " + Describe(*child));
    return reader;
}

// A member written as null counts as present, whereas IsAbsent() on Member(key) is true for it.
bool FieldReader::Has(const std::string& key) const { return Find(key) != nullptr; }

// ---- Probes ---------------------------------------------------------------------------------------------

FieldReader FieldReader::Member(const std::string& key) const
{
    // Unlike Child, an absent member yields null, so the caller can tell it from an empty object.
    // Nothing is recorded either way.
    const ordered_json* child = Find(key);
    return FieldReader(child != nullptr ? child : &Null(), Join(path, key), state);
}

FieldReader FieldReader::Item(std::size_t index) const
{
    const bool inside = object->is_array() && index < object->size();
    return FieldReader(inside ? &(*object)[index] : &Null(), Element(path, index), state);
}

// The type test is needed because the JSON library reports a size of 1 for a scalar such as a
// number or text.
std::size_t FieldReader::Size() const { return object->is_array() || object->is_object() ? object->size() : 0; }

void FieldReader::EachMember(const std::function<bool(const std::string&, const FieldReader&)>& visit) const
{
    if (!object->is_object())
        return;
    // The reader given to `visit` is a temporary; a copy of it stays usable while the document
    // lives unchanged, since it points into the document.
    for (auto it = object->begin(); it != object->end(); ++it)
        if (!visit(it.key(), FieldReader(&it.value(), Join(path, it.key()), state)))
            return;
}

std::string FieldReader::AsText() const { return object->is_string() ? object->get<std::string>() : std::string(); }

double FieldReader::AsNumber() const { return object->is_number() ? object->get<double>() : 0.0; }

std::int64_t FieldReader::AsWholeNumber() const
{
    // Tested first because unsigned values also count as integers, and reading a large one as
    // signed would wrap. 9223372036854775808 is capped to 9223372036854775807. A number written as
    // 3.0 is stored as floating point and gives 0.
    if (object->is_number_unsigned())
        return static_cast<std::int64_t>(
            std::min<std::uint64_t>(object->get<std::uint64_t>(), std::numeric_limits<std::int64_t>::max()));
    return object->is_number_integer() ? object->get<std::int64_t>() : 0;
}

bool FieldReader::AsFlag() const { return object->is_boolean() && object->get<bool>(); }

std::string FieldReader::Dump() const { return object->dump(); }

// The base of the keyed lookups and probes; returns nullptr on anything but an object. The pointer
// aims into the document, whose ordered objects keep members in a vector, so adding or removing
// members can invalidate it.
const ordered_json* FieldReader::Find(const std::string& key) const
{
    if (object->is_object())
        if (const auto it = object->find(key); it != object->end())
            return &*it;
    return nullptr;
}

// The fallback is returned as given, without a test against [min, max], so a caller may use one
// outside the range to recognise an absent member.
float FieldReader::Float(const std::string& key, float fallback, float min, float max)
{
    const ordered_json* value = Find(key);
    float out = fallback;
    if (value != nullptr && !CheckFloat(*value, key, out, min, max))
        return fallback;
    return out;
}

float FieldReader::RequiredFloat(const std::string& key)
{
    // Recording the problem does not end the read: Float then finds nothing and returns 0 without
    // adding a problem. A present but wrong value is reported by Float and gives 0 too.
    if (!Find(key))
        Fail(key, "missing");
    return Float(key, 0.0f);
}

int FieldReader::Int(const std::string& key, int fallback, std::int64_t min, std::int64_t max)
{
    const ordered_json* value = Find(key);
    int32_t out = fallback;
    if (value != nullptr && !CheckInt(*value, key, out, min, max))
        return fallback;
    return out;
}

int FieldReader::RequiredInt(const std::string& key)
{
    if (!Find(key))
        Fail(key, "missing");
    return Int(key, 0);
}

bool FieldReader::Bool(const std::string& key, bool fallback)
{
    const ordered_json* value = Find(key);
    if (value == nullptr)
        return fallback;
    // No conversion is made: 0, 1 and "true" are all problems.
    if (!value->is_boolean())
    {
        Fail(key, "must be true or false, not " + Describe(*value));
        return fallback;
    }
    return value->get<bool>();
}

// An empty text is a valid value here, so a member written as "" returns "" and not the fallback.
// RequiredString inherits this and objects to a missing member, not to an empty one.
std::string FieldReader::String(const std::string& key, const std::string& fallback)
{
    const ordered_json* value = Find(key);
    std::string out = fallback;
    if (value != nullptr && !CheckString(*value, key, out, true))
        return fallback;
    return out;
}

std::string FieldReader::RequiredString(const std::string& key)
{
    if (!Find(key))
        Fail(key, "missing");
    return String(key, {});
}

glm::vec2 FieldReader::Vec2(const std::string& key, const glm::vec2& fallback)
{
    const ordered_json* value = Find(key);
    float components[2] = {};
    // Components may fill the first number before rejecting the second, so it writes to a local
    // array and the fallback is returned whole.
    if (value == nullptr || !Components(*value, key, 2, 2, components, -FLOAT_MAX, FLOAT_MAX))
        return fallback;
    return {components[0], components[1]};
}

glm::vec3 FieldReader::Vec3(const std::string& key, const glm::vec3& fallback)
{
    const ordered_json* value = Find(key);
    glm::vec3 out = fallback;
    if (value != nullptr && !CheckVec3(*value, key, out, -FLOAT_MAX, FLOAT_MAX))
        return fallback;
    return out;
}

glm::vec4 FieldReader::Vec4(const std::string& key, const glm::vec4& fallback)
{
    const ordered_json* value = Find(key);
    float components[4] = {};
    if (value == nullptr || !Components(*value, key, 4, 4, components, -FLOAT_MAX, FLOAT_MAX))
        return fallback;
    return {components[0], components[1], components[2], components[3]};
}

glm::vec4 FieldReader::Color(const std::string& key, const glm::vec4& fallback)
{
    const ordered_json* value = Find(key);
    glm::vec4 out = fallback;
    if (value != nullptr && !CheckColor(*value, key, out))
        return fallback;
    return out;
}

std::size_t FieldReader::ArraySize(const std::string& key, bool required)
{
    const ordered_json* value = Find(key);
    if (value == nullptr)
    {
        // `required` matters for an absent member alone; a member of another type is a problem in
        // both cases.
        if (required)
            Fail(key, "missing");
        return 0;
    }
    if (!value->is_array())
    {
        Fail(key, "must be an array, not " + Describe(*value));
        return 0;
    }
    return value->size();
}

// ---- Required reads -------------------------------------------------------------------------------------

bool FieldReader::ExpectObject(const ordered_json& value, std::string_view field)
{
    // Checked before the value so that a required read stops after any earlier problem, even one
    // recorded by another reader sharing the State.
    if (Failed())
        return false;
    // With neither a path nor a field there is nothing to point at, so the message says "document"
    // in the field's place.
    if (!value.is_object())
        return Fail(field.empty() && path.empty() ? std::string_view("document") : field, "must be an object");
    return true;
}

// Gate of the required reads: nullptr means a problem is on record, from this call or an earlier
// one, so callers just return false. A member written as null is found and returned, leaving its
// rejection to the type check that follows.
const ordered_json* FieldReader::Require(const ordered_json& json, std::string_view objectPath, std::string_view key)
{
    if (!ExpectObject(json, objectPath))
        return nullptr;
    const auto found = json.find(key);
    if (found == json.end())
    {
        Fail(Field(objectPath, key), "missing");
        return nullptr;
    }
    return &*found;
}

// Answers false for anything that is not an object, so ReadOptionalVec3 treats such a value like
// one without the member.
bool FieldReader::Has(const ordered_json& json, std::string_view key)
{
    return json.is_object() && json.find(key) != json.end();
}

bool FieldReader::ReadInt(const ordered_json& json, std::string_view objectPath, std::string_view key, int32_t& out,
                          int64_t min, int64_t max)
{
    const ordered_json* value = Require(json, objectPath, key);
    return value != nullptr && IntValue(*value, Field(objectPath, key), out, min, max);
}

bool FieldReader::ReadFloat(const ordered_json& json, std::string_view objectPath, std::string_view key, float& out,
                            float min, float max)
{
    const ordered_json* value = Require(json, objectPath, key);
    return value != nullptr && FloatValue(*value, Field(objectPath, key), out, min, max);
}

bool FieldReader::ReadBool(const ordered_json& json, std::string_view objectPath, std::string_view key, bool& out)
{
    const ordered_json* value = Require(json, objectPath, key);
    if (value == nullptr)
        return false;
    if (!value->is_boolean())
        return Fail(Field(objectPath, key), "must be true or false, not " + Describe(*value));
    out = value->get<bool>();
    return true;
}

bool FieldReader::ReadString(const ordered_json& json, std::string_view objectPath, std::string_view key,
                             std::string& out, bool allowEmpty)
{
    const ordered_json* value = Require(json, objectPath, key);
    return value != nullptr && StringValue(*value, Field(objectPath, key), out, allowEmpty);
}

bool FieldReader::ReadVec2(const ordered_json& json, std::string_view objectPath, std::string_view key,
                           glm::vec2& out, float min, float max)
{
    const ordered_json* value = Require(json, objectPath, key);
    float components[2] = {};
    if (value == nullptr || Failed() || !Components(*value, Field(objectPath, key), 2, 2, components, min, max))
        return false;
    out = glm::vec2(components[0], components[1]);
    return true;
}

bool FieldReader::ReadVec3(const ordered_json& json, std::string_view objectPath, std::string_view key,
                           glm::vec3& out, float min, float max)
{
    const ordered_json* value = Require(json, objectPath, key);
    return value != nullptr && Vec3Value(*value, Field(objectPath, key), out, min, max);
}

bool FieldReader::ReadColor(const ordered_json& json, std::string_view objectPath, std::string_view key,
                            glm::vec4& out)
{
    const ordered_json* value = Require(json, objectPath, key);
    return value != nullptr && ColorValue(*value, Field(objectPath, key), out);
}

bool FieldReader::ReadResourcePath(const ordered_json& json, std::string_view objectPath, std::string_view key,
                                   std::string& out)
{
    const ordered_json* value = Require(json, objectPath, key);
    return value != nullptr && ResourcePathValue(*value, Field(objectPath, key), out);
}

bool FieldReader::ReadEnum(const ordered_json& json, std::string_view objectPath, std::string_view key,
                           std::initializer_list<std::string_view> names, int& out)
{
    // The span borrows the list's array, which lives until the caller's full expression ends and
    // so outlasts this call.
    return ReadEnum(json, objectPath, key, std::span<const std::string_view>(names.begin(), names.size()), out);
}

// Matches case-sensitively and returns the position, so the order of `names` must agree with
// whatever the caller maps the number to. With "box", "sphere", the text "sphere" gives 1, and
// "cone" is answered with "expected one of box, sphere". If a name is repeated, the first position
// wins.
bool FieldReader::ReadEnum(const ordered_json& json, std::string_view objectPath, std::string_view key,
                           std::span<const std::string_view> names, int& out)
{
    std::string name;
    if (!ReadString(json, objectPath, key, name))
        return false;
    int index = 0;
    std::string known;
    for (const std::string_view candidate : names)
    {
        if (candidate == name)
        {
            out = index;
            return true;
        }
        // The list for the message grows during the search; it is complete exactly when no
        // candidate matched, which is when it is needed.
        known += known.empty() ? "" : ", ";
        known += candidate;
        ++index;
    }
    return Fail(Field(objectPath, key), "unknown value \"" + name + "\" (expected one of " + known + ")");
}

const ordered_json* FieldReader::ReadArray(const ordered_json& json, std::string_view objectPath, std::string_view key,
                                           std::size_t minCount)
{
    const ordered_json* value = Require(json, objectPath, key);
    if (value == nullptr)
        return nullptr;
    // Type comes before count, because objects have a size too and could otherwise pass as arrays.
    if (!value->is_array())
    {
        Fail(Field(objectPath, key), "must be an array, not " + Describe(*value));
        return nullptr;
    }
    if (value->size() < minCount)
    {
        Fail(Field(objectPath, key), "must hold at least " + std::to_string(minCount) + " element(s), holds " +
                                         std::to_string(value->size()));
        return nullptr;
    }
    return value;
}

const ordered_json* FieldReader::ReadObject(const ordered_json& json, std::string_view objectPath,
                                            std::string_view key)
{
    const ordered_json* value = Require(json, objectPath, key);
    if (value == nullptr || !ExpectObject(*value, Field(objectPath, key)))
        return nullptr;
    return value;
}

// ---- Checks on bare values ------------------------------------------------------------------------------
// The public checks stop at the first problem of the reader; the lookups (and Check*) read each field on
// its own, so a component keeps every good field even after a bad one.

bool FieldReader::IntValue(const ordered_json& value, std::string_view field, int32_t& out, int64_t min, int64_t max)
{
    // The Failed() test comes first in these wrappers, so after an earlier problem `out` is left
    // alone.
    return !Failed() && CheckInt(value, field, out, min, max);
}

bool FieldReader::FloatValue(const ordered_json& value, std::string_view field, float& out, float min, float max)
{
    return !Failed() && CheckFloat(value, field, out, min, max);
}

bool FieldReader::StringValue(const ordered_json& value, std::string_view field, std::string& out, bool allowEmpty)
{
    return !Failed() && CheckString(value, field, out, allowEmpty);
}

bool FieldReader::ResourcePathValue(const ordered_json& value, std::string_view field, std::string& out)
{
    return !Failed() && CheckResourcePath(value, field, out);
}

bool FieldReader::Vec3Value(const ordered_json& value, std::string_view field, glm::vec3& out, float min, float max)
{
    return !Failed() && CheckVec3(value, field, out, min, max);
}

bool FieldReader::ColorValue(const ordered_json& value, std::string_view field, glm::vec4& out)
{
    return !Failed() && CheckColor(value, field, out);
}

// Accepts numbers stored as integers, so 3 passes and 3.0 does not. `out` changes on success only.
// The bounds should lie within the int32 range, as the final cast keeps the value just for those.
bool FieldReader::CheckInt(const ordered_json& value, std::string_view field, int32_t& out, int64_t min, int64_t max)
{
    if (!value.is_number_integer())
        return Fail(field, "must be a whole number, not " + Describe(value));
    // Unsigned values above the signed range are out of range whatever the bounds.
    if (value.is_number_unsigned() && value.get<uint64_t>() > static_cast<uint64_t>(INT64_MAX))
        return Fail(field, Describe(value) + " " + IntRangeText(min, max));
    // Cannot wrap after the test above. Without it, 18446744073709551615 would be read as -1 and
    // slip into a range such as [-10, 10].
    const int64_t number = value.get<int64_t>();
    if (number < min || number > max)
        return Fail(field, Describe(value) + " " + IntRangeText(min, max));
    out = static_cast<int32_t>(number);
    return true;
}

bool FieldReader::CheckFloat(const ordered_json& value, std::string_view field, float& out, float min, float max)
{
    if (!value.is_number())
        return Fail(field, "must be a number, not " + Describe(value));
    const double number = value.get<double>();
    // Narrowing a double beyond the float range is undefined, so test the range first.
    if (!std::isfinite(number) || std::abs(number) > static_cast<double>(FLOAT_MAX))
        return Fail(field, "must be a finite number, not " + Describe(value));
    // The bounds are floats, so the value is compared as a float as well. As a double, 0.1 is
    // slightly less than 0.1f and would fail a minimum of 0.1f; narrowed, the two are equal and it
    // passes.
    const float narrowed = static_cast<float>(number);
    if (narrowed < min || narrowed > max)
        return Fail(field, Describe(value) + " " + RangeText(min, max));
    out = narrowed;
    return true;
}

bool FieldReader::CheckString(const ordered_json& value, std::string_view field, std::string& out, bool allowEmpty)
{
    if (!value.is_string())
        return Fail(field, "must be a text, not " + Describe(value));
    // Written before the emptiness test, so a rejected empty text still clears `out`; a value of
    // another type leaves it unchanged.
    out = value.get<std::string>();
    if (!allowEmpty && out.empty())
        return Fail(field, "must not be empty");
    return true;
}

// Walks the text once, with `nameStart` true while the current name has no character yet. In
// "Levels/Level_00" the '/' follows a name and has text after it, so it passes. "/a" and "a//b"
// fail because a '/' meets nameStart, "a/" because nothing follows, and ".." because a dot is no
// name character. On failure `out` may already hold the refused text.
bool FieldReader::CheckResourcePath(const ordered_json& value, std::string_view field, std::string& out)
{
    if (!CheckString(value, field, out, false))
        return false;
    // Resource paths name packaged files; refuse anything that could point elsewhere.
    bool nameStart = true;
    for (std::size_t i = 0; i < out.size(); ++i)
    {
        const char c = out[i];
        const bool nameChar = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                              c == '_' || c == '-';
        if (c == '/' && !nameStart && i + 1 < out.size())
        {
            nameStart = true;
            continue;
        }
        // A misplaced '/' also lands here, as it is not a name character, so one message covers
        // both bad characters and empty names.
        if (!nameChar)
            return Fail(field, "\"" + out + "\" is not a resource path (names of letters, digits, '_' and '-' "
                                             "joined by '/')");
        nameStart = false;
    }
    return true;
}

bool FieldReader::CheckVec3(const ordered_json& value, std::string_view field, glm::vec3& out, float min, float max)
{
    float components[3] = {};
    // Collects into a local array so that a bad third component does not leave `out` half changed.
    if (!Components(value, field, 3, 3, components, min, max))
        return false;
    out = glm::vec3(components[0], components[1], components[2]);
    return true;
}

bool FieldReader::CheckColor(const ordered_json& value, std::string_view field, glm::vec4& out)
{
    if (value.is_string())
    {
        if (!ParseHexColor(value.get<std::string>(), out))
            return Fail(field, std::string(COLOR_GRAMMAR) + ", not " + Describe(value));
        return true;
    }
    // Repeats the count test of Components on purpose of the wording: here the message describes
    // the whole colour grammar, where Components would merely ask for 3 or 4 numbers.
    if (!value.is_array() || value.size() < 3 || value.size() > 4)
        return Fail(field, std::string(COLOR_GRAMMAR) + ", not " + Describe(value));
    // Components writes as many entries as the array has, so [1, 0.5, 0] keeps the preset alpha of
    // 1.
    float components[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    if (!Components(value, field, 3, 4, components, 0.0f, 1.0f))
        return false;
    out = glm::vec4(components[0], components[1], components[2], components[3]);
    return true;
}

// Reads an array of minCount to maxCount numbers, holding each to the same [min, max]. `out` needs
// room for maxCount floats; entries beyond the array's length are left untouched, which lets
// callers preset defaults.
bool FieldReader::Components(const ordered_json& value, std::string_view field, std::size_t minCount,
                             std::size_t maxCount, float* out, float min, float max)
{
    if (!value.is_array() || value.size() < minCount || value.size() > maxCount)
    {
        const std::string count = minCount == maxCount ? std::to_string(minCount)
                                                       : std::to_string(minCount) + " or " + std::to_string(maxCount);
        return Fail(field, "must be an array of " + count + " numbers, not " + Describe(value));
    }
    // Stops at the first bad component and names it by index, as in "position[1]". Earlier entries
    // have been written by then, so `out` is meaningful only when the result is true.
    for (std::size_t i = 0; i < value.size(); ++i)
        if (!CheckFloat(value[i], Element(field, i), out[i], min, max))
            return false;
    return true;
}

} // namespace base

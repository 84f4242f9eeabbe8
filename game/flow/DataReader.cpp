/*
 * Turns authored JSON into checked C++ values and keeps a single fault for the whole document. A
 * member read finds its member through Require and hands it to the matching value check, which
 * tests type and range. Fail stores the first fault in the shared error text; the checks look at
 * that text first, so once it is set later reads return false and leave their outputs alone. A
 * loader parses first, walks the document with paths built by Field and Element, and asks Failed()
 * at the end.
 */
#include "game/flow/DataReader.h"

#include <cmath>
#include <limits>
#include <sstream>

namespace game
{

namespace
{

// Numbers in messages are written as the author wrote them, not with float noise.
std::string Describe(const Json& value)
{
    // Replace bad UTF-8 rather than throw: the value may come from a document built in memory.
    std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    // Keeps a message short when the value is a whole array or object: a dump of 200 bytes shows
    // its first 40 and then "...".
    constexpr std::size_t MAX_SHOWN = 40;
    if (text.size() > MAX_SHOWN)
    {
        text = text.substr(0, MAX_SHOWN) + "...";
    }
    return text;
}

std::string RangeText(double min, double max)
{
    // A stream prints six significant digits by default, so the float bound 0.001f, which is
    // 0.00100000004... as a double, appears as 0.001.
    std::ostringstream out;
    out << "must lie within [" << min << ", " << max << "]";
    return out.str();
}

} // namespace

DataReader::DataReader(std::string_view label) : label(label) {}

bool DataReader::Parse(std::string_view text, Json& out)
{
    try
    {
        out = Json::parse(text.begin(), text.end());
        return true;
    }
    catch (const Json::exception& exception)
    {
        // A parse that throws leaves the output as it was, so it is reset to null here; otherwise
        // an earlier document could still be read from it after the failure.
        out = Json();
        return Fail("", std::string("not valid JSON (") + exception.what() + ")");
    }
}

bool DataReader::Fail(std::string_view field, std::string_view message)
{
    // An empty error text stands for "no fault". The label and ": " go in first, so the text is
    // non-empty and Failed() true even when the message is empty.
    if (error.empty())
    {
        error = label;
        error += ": ";
        // A fault of the document as a whole, such as a syntax error, has no field:
        // "Levels/Level_03: not valid JSON (...)".
        if (!field.empty())
        {
            error += field;
            error += ": ";
        }
        error += message;
    }
    return false;
}

std::string DataReader::Field(std::string_view path, std::string_view key)
{
    // Without this case a key at the top of the document would be reported as ".name" instead of
    // "name".
    if (path.empty())
    {
        return std::string(key);
    }
    std::string field(path);
    field += '.';
    field += key;
    return field;
}

// Combines with Field for nested records: Element("props", 12) gives "props[12]", and Field on
// that with "position" gives "props[12].position".
std::string DataReader::Element(std::string_view path, std::size_t index)
{
    std::string field(path);
    field += '[';
    field += std::to_string(index);
    field += ']';
    return field;
}

bool DataReader::ExpectObject(const Json& value, std::string_view field)
{
    // An earlier fault ends the read before the value is looked at. Require goes through here, so
    // the member reads built on it stop as well.
    if (Failed())
    {
        return false;
    }
    if (!value.is_object())
    {
        return Fail(field.empty() ? std::string_view("document") : field, "must be an object");
    }
    return true;
}

const Json* DataReader::Require(const Json& object, std::string_view path, std::string_view key)
{
    // Testing the type before the lookup makes an array or number be reported as "must be an
    // object" rather than as lacking the key.
    if (!ExpectObject(object, path))
    {
        return nullptr;
    }
    const auto found = object.find(key);
    if (found == object.end())
    {
        Fail(Field(path, key), "missing");
        return nullptr;
    }
    // Points into the caller's document, so it holds only while that object lives and is not
    // changed.
    return &*found;
}

bool DataReader::Has(const Json& object, std::string_view key)
{
    // Records no fault, and a value that is not an object counts as lacking the key. A member
    // written as null counts as present, so an optional field set to null is read and refused
    // instead of keeping its default.
    return object.is_object() && object.find(key) != object.end();
}

bool DataReader::ReadInt(const Json& object, std::string_view path, std::string_view key, int32_t& out,
                         int64_t min, int64_t max)
{
    const Json* value = Require(object, path, key);
    // The null test guards the dereference. Require has recorded the fault by then, so a plain
    // false is enough; the other reads follow the same pattern.
    return value != nullptr && IntValue(*value, Field(path, key), out, min, max);
}

bool DataReader::ReadFloat(const Json& object, std::string_view path, std::string_view key, float& out,
                           float min, float max)
{
    const Json* value = Require(object, path, key);
    return value != nullptr && FloatValue(*value, Field(path, key), out, min, max);
}

bool DataReader::ReadBool(const Json& object, std::string_view path, std::string_view key, bool& out)
{
    const Json* value = Require(object, path, key);
    if (value == nullptr)
    {
        return false;
    }
    // Numbers and texts are not converted: 0, 1 and "true" in quotes are all refused.
    if (!value->is_boolean())
    {
        return Fail(Field(path, key), "must be true or false, not " + Describe(*value));
    }
    out = value->get<bool>();
    return true;
}

bool DataReader::ReadString(const Json& object, std::string_view path, std::string_view key, std::string& out,
                            bool allowEmpty)
{
    const Json* value = Require(object, path, key);
    return value != nullptr && StringValue(*value, Field(path, key), out, allowEmpty);
}

bool DataReader::ReadVec2(const Json& object, std::string_view path, std::string_view key, glm::vec2& out,
                          float min, float max)
{
    const Json* value = Require(object, path, key);
    // Components are gathered in a local array so that a fault in the second one, as in [3, "x"],
    // leaves the caller's vector unchanged.
    float components[2] = {};
    if (value == nullptr || !Components(*value, Field(path, key), 2, 2, components, min, max))
    {
        return false;
    }
    out = glm::vec2(components[0], components[1]);
    return true;
}

bool DataReader::ReadVec3(const Json& object, std::string_view path, std::string_view key, glm::vec3& out,
                          float min, float max)
{
    const Json* value = Require(object, path, key);
    return value != nullptr && Vec3Value(*value, Field(path, key), out, min, max);
}

bool DataReader::ReadColor(const Json& object, std::string_view path, std::string_view key, glm::vec4& out)
{
    const Json* value = Require(object, path, key);
    return value != nullptr && ColorValue(*value, Field(path, key), out);
}

bool DataReader::ReadResourcePath(const Json& object, std::string_view path, std::string_view key,
                                  std::string& out)
{
    const Json* value = Require(object, path, key);
    return value != nullptr && ResourcePathValue(*value, Field(path, key), out);
}

bool DataReader::ReadEnum(const Json& object, std::string_view path, std::string_view key,
                          std::initializer_list<std::string_view> names, int& out)
{
    // The array behind an initializer list lives until the call returns, so viewing it through a
    // span needs no copy.
    return ReadEnum(object, path, key, std::span<const std::string_view>(names.begin(), names.size()), out);
}

bool DataReader::ReadEnum(const Json& object, std::string_view path, std::string_view key,
                          std::span<const std::string_view> names, int& out)
{
    std::string name;
    if (!ReadString(object, path, key, name))
    {
        return false;
    }
    // The result is the place in the list, so the order of the names matters: for {"a", "b"} and
    // the text "b", the first pass notes "a" and moves the index to 1, the second writes 1. The
    // names gathered on the way serve only the message for an unknown one.
    int index = 0;
    std::string known;
    for (const std::string_view candidate : names)
    {
        if (candidate == name)
        {
            out = index;
            return true;
        }
        known += known.empty() ? "" : ", ";
        known += candidate;
        ++index;
    }
    return Fail(Field(path, key), "unknown value \"" + name + "\" (expected one of " + known + ")");
}

const Json* DataReader::ReadArray(const Json& object, std::string_view path, std::string_view key,
                                  std::size_t minCount)
{
    const Json* value = Require(object, path, key);
    if (value == nullptr)
    {
        return nullptr;
    }
    if (!value->is_array())
    {
        Fail(Field(path, key), "must be an array, not " + Describe(*value));
        return nullptr;
    }
    // With the default minimum of 0 this test cannot fail, so an empty array is accepted.
    if (value->size() < minCount)
    {
        Fail(Field(path, key), "must hold at least " + std::to_string(minCount) + " element(s), holds " +
                                   std::to_string(value->size()));
        return nullptr;
    }
    return value;
}

const Json* DataReader::ReadObject(const Json& object, std::string_view path, std::string_view key)
{
    const Json* value = Require(object, path, key);
    // Require checks that the parent is an object holding the key; ExpectObject then checks the
    // member itself and names it by its own path.
    if (value == nullptr || !ExpectObject(*value, Field(path, key)))
    {
        return nullptr;
    }
    return value;
}

bool DataReader::IntValue(const Json& value, std::string_view field, int32_t& out, int64_t min, int64_t max)
{
    if (Failed())
    {
        return false;
    }
    // Signed and unsigned storage both pass, but a number written as 3.0 is stored as floating
    // point and is refused.
    if (!value.is_number_integer())
    {
        return Fail(field, "must be a whole number, not " + Describe(value));
    }
    // Unsigned values above the signed range are out of range whatever the bounds.
    if (value.is_number_unsigned() && value.get<uint64_t>() > static_cast<uint64_t>(INT64_MAX))
    {
        return Fail(field, Describe(value) + " " + RangeText(static_cast<double>(min), static_cast<double>(max)));
    }
    const int64_t number = value.get<int64_t>();
    if (number < min || number > max)
    {
        return Fail(field, Describe(value) + " " + RangeText(static_cast<double>(min), static_cast<double>(max)));
    }
    // The bounds must lie within the 32-bit range for this cast to keep the number; ReadInt's
    // default bounds are exactly that range.
    out = static_cast<int32_t>(number);
    return true;
}

bool DataReader::FloatValue(const Json& value, std::string_view field, float& out, float min, float max)
{
    if (Failed())
    {
        return false;
    }
    // Whole numbers pass too, so an author may write 2 instead of 2.0.
    if (!value.is_number())
    {
        return Fail(field, "must be a number, not " + Describe(value));
    }
    const double number = value.get<double>();
    // Narrowing a double beyond the float range is undefined, so test the range first.
    if (!std::isfinite(number) || std::abs(number) > static_cast<double>(std::numeric_limits<float>::max()))
    {
        return Fail(field, "must be a finite number, not " + Describe(value));
    }
    const float narrowed = static_cast<float>(number);
    // The comparison uses the narrowed value because the bounds are floats. An authored 0.001 is
    // slightly less than 0.001f as a double and would fail against that minimum; once narrowed the
    // two are equal.
    if (narrowed < min || narrowed > max)
    {
        return Fail(field, Describe(value) + " " + RangeText(min, max));
    }
    out = narrowed;
    return true;
}

bool DataReader::StringValue(const Json& value, std::string_view field, std::string& out, bool allowEmpty)
{
    if (Failed())
    {
        return false;
    }
    if (!value.is_string())
    {
        return Fail(field, "must be a text, not " + Describe(value));
    }
    // Written before the remaining checks, so a text refused for being empty, or by
    // ResourcePathValue for its form, is still left in the output; only the result tells whether
    // it passed.
    out = value.get<std::string>();
    if (!allowEmpty && out.empty())
    {
        return Fail(field, "must not be empty");
    }
    return true;
}

bool DataReader::ResourcePathValue(const Json& value, std::string_view field, std::string& out)
{
    if (!StringValue(value, field, out, false))
    {
        return false;
    }
    // Resource paths name packaged files; refuse anything that could point elsewhere.
    bool nameStart = true;
    for (std::size_t i = 0; i < out.size(); ++i)
    {
        const char c = out[i];
        // The dot, backslash and colon are not in this set, which rules out "..", file extensions
        // and drive letters.
        const bool nameChar = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                              c == '_' || c == '-';
        // A slash is accepted only after a name and before another character. In "a/b" the 'a'
        // clears nameStart, the slash sets it and 'b' clears it again. The slash at the start of
        // "/a", the second one in "a//b" and the last one in "a/" fall through to the refusal
        // below.
        if (c == '/' && !nameStart && i + 1 < out.size())
        {
            nameStart = true;
            continue;
        }
        if (!nameChar)
        {
            return Fail(field, "\"" + out + "\" is not a resource path (names of letters, digits, '_' and '-' "
                                             "joined by '/')");
        }
        nameStart = false;
    }
    return true;
}

bool DataReader::Vec3Value(const Json& value, std::string_view field, glm::vec3& out, float min, float max)
{
    float components[3] = {};
    if (!Components(value, field, 3, 3, components, min, max))
    {
        return false;
    }
    out = glm::vec3(components[0], components[1], components[2]);
    return true;
}

bool DataReader::ColorValue(const Json& value, std::string_view field, glm::vec4& out)
{
    // Alpha starts at 1 and keeps that value when three numbers are given, since Components writes
    // only as many entries as the array holds: [1, 0, 0] becomes (1, 0, 0, 1).
    float components[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    if (!Components(value, field, 3, 4, components, 0.0f, 1.0f))
    {
        return false;
    }
    out = glm::vec4(components[0], components[1], components[2], components[3]);
    return true;
}

// The output needs room for maxCount floats. Entries before a faulty one are already written when
// this returns false, which is why the callers pass a local array.
bool DataReader::Components(const Json& value, std::string_view field, std::size_t minCount,
                            std::size_t maxCount, float* out, float min, float max)
{
    if (Failed())
    {
        return false;
    }
    // The upper limit also bounds the writes of the loop below.
    if (!value.is_array() || value.size() < minCount || value.size() > maxCount)
    {
        const std::string count = minCount == maxCount
                                      ? std::to_string(minCount)
                                      : std::to_string(minCount) + " or " + std::to_string(maxCount);
        return Fail(field, "must be an array of " + count + " numbers, not " + Describe(value));
    }
    for (std::size_t i = 0; i < value.size(); ++i)
    {
        // Each entry is named by its index, so a fault in the third number of "color" is reported
        // at "color[2]".
        if (!FloatValue(value[i], Element(field, i), out[i], min, max))
        {
            return false;
        }
    }
    return true;
}

} // namespace game

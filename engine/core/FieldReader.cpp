/*
 * Reads typed values from a JSON tree without throwing on bad input: each getter finds its field,
 * checks the type and returns either the value or a fallback. Problems go into one error string
 * shared by a reader and the readers made from it through Child and Element, so a check on the
 * root also covers nested fields. Readers hold a pointer into the JSON rather than a copy, so the
 * document must outlive them.
 */
#include "engine/core/FieldReader.h"

#include <cmath>
#include <cstdint>

namespace engine
{
namespace
{
// Stands in for absent children; it is static because readers keep its address.
const nlohmann::ordered_json& EmptyObject()
{
    static const nlohmann::ordered_json empty = nlohmann::ordered_json::object();
    return empty;
}

// Whole numbers pass as well as fractions; infinity and NaN, which a document built in code can
// hold, do not.
bool Finite(const nlohmann::ordered_json& value) { return value.is_number() && std::isfinite(value.get<double>()); }
} // namespace

bool ParseHexColor(const std::string& text, glm::vec4& color)
{
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
        return false;
    float channels[4] = {0, 0, 0, 1};
    // Seven characters give three rounds and nine give four, so "#RRGGBB" keeps the preset alpha
    // of 1.
    for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i)
    {
        int value = 0;
        for (int d = 0; d < 2; ++d)
        {
            const char c = text[1 + i * 2 + static_cast<std::size_t>(d)];
            int digit;
            if (c >= '0' && c <= '9')
                digit = c - '0';
            else if (c >= 'a' && c <= 'f')
                digit = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                digit = c - 'A' + 10;
            else
                return false;
            // The first digit is the high one: "80" becomes 8 * 16 + 0 = 128, which is stored as
            // about 0.502.
            value = value * 16 + digit;
        }
        channels[i] = static_cast<float>(value) / 255.0f;
    }
    // Written only once all digits have passed, so a malformed text leaves the caller's colour
    // untouched.
    color = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

FieldReader::FieldReader(const nlohmann::ordered_json& json, std::string path)
    : FieldReader(&json, std::move(path), std::make_shared<std::string>())
{
    // An array is accepted as a root too, so that Element can walk it.
    if (!json.is_object() && !json.is_array())
        Fail("", "expected an object");
}

FieldReader::FieldReader(const nlohmann::ordered_json* json, std::string path, std::shared_ptr<std::string> sharedError)
    : object(json), where(std::move(path)), error(std::move(sharedError))
{
}

FieldReader FieldReader::Child(const std::string& key) const
{
    // A missing child reads as an empty object: its optional fields take their fallbacks, and its
    // required ones are reported as missing under the longer path.
    const nlohmann::ordered_json* child = object->is_object() && object->contains(key) ? &(*object)[key] : &EmptyObject();
    return FieldReader(child, where + "." + key, error);
}

FieldReader FieldReader::Element(std::size_t index) const
{
    // An index past the end also gives the empty object, so it records no error by itself; loop up
    // to ArraySize or the size of the array.
    const nlohmann::ordered_json* child = object->is_array() && index < object->size() ? &(*object)[index] : &EmptyObject();
    FieldReader reader(child, where + "[" + std::to_string(index) + "]", error);
    if (!child->is_object())
        reader.Fail("", "expected an object");
    return reader;
}

void FieldReader::Fail(const std::string& key, const std::string& problem)
{
    // Only the first problem is kept, since later ones often follow from it. A reader at "door"
    // whose child "pos" lacks "x" reports "door.pos.x: missing".
    if (error->empty())
        *error = where + (key.empty() ? "" : "." + key) + ": " + problem;
}

bool FieldReader::Has(const std::string& key) const { return object->is_object() && object->contains(key); }

const nlohmann::ordered_json* FieldReader::Find(const std::string& key, bool required)
{
    // A node that is not an object has no fields, so a required lookup on it reports the key as
    // missing.
    if (object->is_object())
        if (const auto it = object->find(key); it != object->end())
            return &*it;
    if (required)
        Fail(key, "missing");
    return nullptr;
}

float FieldReader::Float(const std::string& key, float fallback)
{
    const nlohmann::ordered_json* value = Find(key, false);
    if (!value)
        return fallback;
    if (!Finite(*value))
    {
        Fail(key, "expected a number");
        return fallback;
    }
    return value->get<float>();
}

float FieldReader::RequiredFloat(const std::string& key)
{
    // This lookup only records a missing field; Float then finds it again and checks its type, so
    // a wrong type gets its own message.
    if (!Find(key, true))
        return 0.0f;
    return Float(key, 0.0f);
}

int FieldReader::Int(const std::string& key, int fallback)
{
    const nlohmann::ordered_json* value = Find(key, false);
    if (!value)
        return fallback;
    // Tests how the number is stored, so 2.0 is refused although its value is whole.
    if (!value->is_number_integer())
    {
        Fail(key, "expected a whole number");
        return fallback;
    }
    // Each storage kind is compared in its own type. Read as signed, the unsigned value
    // 18446744073709551615 would turn into -1 and pass the range check.
    const bool fits = value->is_number_unsigned() ? value->get<std::uint64_t>() <= static_cast<std::uint64_t>(INT32_MAX)
                                                  : value->get<std::int64_t>() >= INT32_MIN &&
                                                        value->get<std::int64_t>() <= INT32_MAX;
    if (!fits)
    {
        Fail(key, "whole number out of range");
        return fallback;
    }
    return value->get<int>();
}

int FieldReader::RequiredInt(const std::string& key)
{
    if (!Find(key, true))
        return 0;
    return Int(key, 0);
}

bool FieldReader::Bool(const std::string& key, bool fallback)
{
    const nlohmann::ordered_json* value = Find(key, false);
    if (!value)
        return fallback;
    if (!value->is_boolean())
    {
        Fail(key, "expected true or false");
        return fallback;
    }
    return value->get<bool>();
}

std::string FieldReader::String(const std::string& key, const std::string& fallback)
{
    const nlohmann::ordered_json* value = Find(key, false);
    if (!value)
        return fallback;
    if (!value->is_string())
    {
        Fail(key, "expected a text");
        return fallback;
    }
    return value->get<std::string>();
}

std::string FieldReader::RequiredString(const std::string& key)
{
    if (!Find(key, true))
        return {};
    return String(key, {});
}

glm::vec2 FieldReader::Vec2(const std::string& key, const glm::vec2& fallback)
{
    const nlohmann::ordered_json* value = Find(key, false);
    if (!value)
        return fallback;
    // The size is tested before the elements, so the indexing never goes past the end.
    if (!value->is_array() || value->size() != 2 || !Finite((*value)[0]) || !Finite((*value)[1]))
    {
        Fail(key, "expected 2 numbers");
        return fallback;
    }
    return {(*value)[0].get<float>(), (*value)[1].get<float>()};
}

glm::vec3 FieldReader::Vec3(const std::string& key, const glm::vec3& fallback)
{
    const nlohmann::ordered_json* value = Find(key, false);
    if (!value)
        return fallback;
    if (!value->is_array() || value->size() != 3 || !Finite((*value)[0]) || !Finite((*value)[1]) || !Finite((*value)[2]))
    {
        Fail(key, "expected 3 numbers");
        return fallback;
    }
    return {(*value)[0].get<float>(), (*value)[1].get<float>(), (*value)[2].get<float>()};
}

glm::vec4 FieldReader::Color(const std::string& key, const glm::vec4& fallback)
{
    const nlohmann::ordered_json* value = Find(key, false);
    if (!value)
        return fallback;
    glm::vec4 color = fallback;
    // A text that does not parse falls through to the shared failure at the end.
    if (value->is_string() && ParseHexColor(value->get<std::string>(), color))
        return color;
    if (value->is_array() && (value->size() == 3 || value->size() == 4))
    {
        bool ok = true;
        for (std::size_t i = 0; i < value->size(); ++i)
        {
            // Once one element is bad, ok stays false and no more channels are written; the partly
            // filled colour is then dropped for the fallback.
            ok &= Finite((*value)[i]);
            if (ok)
                color[static_cast<int>(i)] = (*value)[i].get<float>();
        }
        // Three numbers mean opaque: [1, 0, 0] gets alpha 1 even when the fallback's alpha is 0.5.
        if (value->size() == 3)
            color.a = 1.0f;
        if (ok)
            return color;
    }
    Fail(key, "expected a colour (\"#RRGGBB\" or [r, g, b, a])");
    return fallback;
}

std::size_t FieldReader::ArraySize(const std::string& key, bool required)
{
    const nlohmann::ordered_json* value = Find(key, required);
    if (!value)
        return 0;
    if (!value->is_array())
    {
        Fail(key, "expected a list");
        // Zero lets a caller's element loop simply not run, with the error left for the final
        // check.
        return 0;
    }
    return value->size();
}

} // namespace engine

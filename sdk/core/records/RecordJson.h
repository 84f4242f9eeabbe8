#pragma once

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/JsonText.h"
#include "base/Result.h"
#include "sdk/core/records/FormText.h"
#include "sdk/core/records/Omittable.h"
#include "sdk/core/records/RecordMap.h"

namespace KorvelSDK::DataStruct
{

/// Reads and writes the SDK's records as JSON. A record lists its fields once, in their JSON order,
/// in a static `Visit(self, fields)`; reading and writing both walk that list, so the key order on
/// writing is the field order and a field cannot be read under one name and written under another.
///
/// Reading: a missing key keeps the field's default, an unknown key is ignored, null leaves a text
/// empty and a nested record or list absent, and a value of the wrong type stops the read with an
/// error naming the field's path. A failed read leaves the target record as it was.
namespace detail
{
/// Accepts any field; only used to tell records from plain values.
struct FieldProbe
{
    template <class V>
    void operator()(const char*, V&)
    {
    }
};
} // namespace detail

/// A type whose fields can be visited: every SDK record.
template <class T>
concept Record = requires(T& record, detail::FieldProbe& probe) { T::Visit(record, probe); };

namespace detail
{
inline std::string Join(const std::string& path, const std::string& key) { return path.empty() ? key : path + "." + key; }

inline void Fail(std::string& error, const std::string& path, const char* problem)
{
    if (error.empty())
        error = (path.empty() ? std::string() : path + ": ") + problem;
}

template <class Json>
void ReadValue(const Json& json, const std::string& path, std::string& error, int& value)
{
    if (json.is_number_integer())
    {
        const std::int64_t whole = json.is_number_unsigned() && json.template get<std::uint64_t>() >
                                                                    std::uint64_t(std::numeric_limits<std::int64_t>::max())
                                       ? std::numeric_limits<std::int64_t>::max()
                                       : json.template get<std::int64_t>();
        if (whole >= std::numeric_limits<int>::min() && whole <= std::numeric_limits<int>::max())
        {
            value = static_cast<int>(whole);
            return;
        }
        Fail(error, path, "whole number out of range");
        return;
    }
    Fail(error, path, "expected a whole number");
}

template <class Json>
void ReadValue(const Json& json, const std::string& path, std::string& error, std::int64_t& value)
{
    if (json.is_number_unsigned() &&
        json.template get<std::uint64_t>() > std::uint64_t(std::numeric_limits<std::int64_t>::max()))
        Fail(error, path, "whole number out of range");
    else if (json.is_number_integer())
        value = json.template get<std::int64_t>();
    else
        Fail(error, path, "expected a whole number");
}

template <class Json>
void ReadValue(const Json& json, const std::string& path, std::string& error, float& value)
{
    if (json.is_number())
        value = json.template get<float>();
    else
        Fail(error, path, "expected a number");
}

template <class Json>
void ReadValue(const Json& json, const std::string& path, std::string& error, double& value)
{
    if (json.is_number())
        value = json.template get<double>();
    else
        Fail(error, path, "expected a number");
}

template <class Json>
void ReadValue(const Json& json, const std::string& path, std::string& error, bool& value)
{
    if (json.is_boolean())
        value = json.template get<bool>();
    else
        Fail(error, path, "expected true or false");
}

template <class Json>
void ReadValue(const Json& json, const std::string& path, std::string& error, std::string& value)
{
    if (json.is_string())
        value = json.template get<std::string>();
    else if (json.is_null())
        value.clear();
    else
        Fail(error, path, "expected a string");
}

/// A field that carries any JSON value as it stands (the value of an archived preference, the payload
/// of an envelope): taken whole, null included.
template <class Json>
void ReadValue(const Json& json, const std::string&, std::string&, nlohmann::ordered_json& value)
{
    value = nlohmann::ordered_json(json);
}

template <class Json>
void ReadValue(const Json& json, const std::string& path, std::string& error, FormText& value);
template <class Json>
void ReadValue(const Json& json, const std::string& path, std::string& error, std::optional<nlohmann::ordered_json>& value);
template <class Json, class T>
void ReadValue(const Json& json, const std::string& path, std::string& error, std::vector<T>& value);
template <class Json, class T>
void ReadValue(const Json& json, const std::string& path, std::string& error, std::optional<T>& value);
template <class Json, Record T>
void ReadValue(const Json& json, const std::string& path, std::string& error, T& value);
template <class Json, class T>
void ReadValue(const Json& json, const std::string& path, std::string& error, RecordDictionary<T>& value);

/// Visits a record's fields against one JSON object.
template <class Json>
class Reader
{
public:
    Reader(const Json& object, std::string path, std::string& error) : object(object), path(std::move(path)), error(error) {}

    template <class V>
    void operator()(const char* key, V& field)
    {
        if (!error.empty())
            return;
        const auto it = object.find(key);
        if (it != object.end())
            ReadValue(*it, Join(path, key), error, field);
    }

private:
    const Json& object;
    // Kept by value: a reader made for a temporary path must not outlive it.
    const std::string path;
    std::string& error;
};

template <class Json, class T>
void ReadValue(const Json& json, const std::string& path, std::string& error, std::vector<T>& value)
{
    if (!json.is_array())
    {
        Fail(error, path, "expected an array");
        return;
    }
    value.assign(json.size(), T{});
    for (std::size_t i = 0; i < json.size() && error.empty(); ++i)
        ReadValue(json[i], path + "[" + std::to_string(i) + "]", error, value[i]);
}

template <class Json, class T>
void ReadValue(const Json& json, const std::string& path, std::string& error, RecordDictionary<T>& value)
{
    if (!json.is_object())
    {
        Fail(error, path, std::is_same_v<T, std::string> ? "expected an object of strings" : "expected an object");
        return;
    }
    value.clear();
    for (auto it = json.begin(); it != json.end() && error.empty(); ++it)
    {
        T read{};
        ReadValue(it.value(), Join(path, it.key()), error, read);
        value.emplace_back(it.key(), std::move(read));
    }
}

template <class Json>
void ReadValue(const Json& json, const std::string&, std::string&, FormText& value)
{
    if (json.is_string())
        value = FormText{FormText::Text, json.template get<std::string>()};
    else
        value = FormText{json.is_number_integer() ? FormText::Number : json.is_null() ? FormText::Null : FormText::Other,
                         json.dump(-1, ' ', false, Json::error_handler_t::replace)};
}

/// An optional JSON value is there whenever its key is, null included.
template <class Json>
void ReadValue(const Json& json, const std::string&, std::string&, std::optional<nlohmann::ordered_json>& value)
{
    value = nlohmann::ordered_json(json);
}

template <class Json, class T>
void ReadValue(const Json& json, const std::string& path, std::string& error, std::optional<T>& value)
{
    if (json.is_null())
    {
        value.reset();
        return;
    }
    T read{};
    ReadValue(json, path, error, read);
    value = std::move(read);
}

template <class Json, Record T>
void ReadValue(const Json& json, const std::string& path, std::string& error, T& value)
{
    if (!json.is_object())
    {
        Fail(error, path, "expected an object");
        return;
    }
    Reader<Json> reader(json, path, error);
    T::Visit(value, reader);
}

inline nlohmann::ordered_json WriteValue(int value) { return value; }
inline nlohmann::ordered_json WriteValue(std::int64_t value) { return value; }
/// A float is written with the fewest digits that read back as the same float (0.1, not
/// 0.100000001490116).
inline nlohmann::ordered_json WriteValue(float value)
{
    char text[32];
#if defined(__cpp_lib_to_chars)
    const auto written = std::to_chars(text, text + sizeof text, value);
    double shortest = value;
    std::from_chars(text, written.ptr, shortest);
    return shortest;
#else
    // A standard library without floating-point to_chars (the browser build's): the fewest digits that
    // read back as the same float, found one precision at a time.
    for (int digits = 1; digits < 9; ++digits)
    {
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
        if (std::strtof(text, nullptr) == value)
            return std::strtod(text, nullptr);
    }
    return static_cast<double>(value);
#endif
}
/// A double is written as the JSON library writes it (the digits that read back as the same double).
inline nlohmann::ordered_json WriteValue(double value) { return value; }
inline nlohmann::ordered_json WriteValue(bool value) { return value; }
inline nlohmann::ordered_json WriteValue(const std::string& value) { return value; }
inline nlohmann::ordered_json WriteValue(const nlohmann::ordered_json& value) { return value; }
/// A form member is written as the text it carries; an absent one as null.
inline nlohmann::ordered_json WriteValue(const FormText& value)
{
    return value.kind == FormText::Absent || value.kind == FormText::Null ? nlohmann::ordered_json() : nlohmann::ordered_json(value.text);
}

template <class T>
nlohmann::ordered_json WriteValue(const std::vector<T>& value);
template <class T>
nlohmann::ordered_json WriteValue(const std::optional<T>& value);
template <Record T>
nlohmann::ordered_json WriteValue(const T& value);
template <class T>
nlohmann::ordered_json WriteValue(const RecordDictionary<T>& value);

/// Visits a record's fields into one JSON object, in field order.
class Writer
{
public:
    explicit Writer(nlohmann::ordered_json& object) : object(object) {}

    template <class V>
    void operator()(const char* key, const V& field)
    {
        object[key] = WriteValue(field);
    }
    /// An absent member is left out.
    template <class V>
    void operator()(const char* key, const Omittable<V>& field)
    {
        if (field)
            object[key] = WriteValue(*field);
    }

private:
    nlohmann::ordered_json& object;
};

template <class T>
nlohmann::ordered_json WriteValue(const std::vector<T>& value)
{
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    for (const T& element : value)
        array.push_back(WriteValue(element));
    return array;
}

template <class T>
nlohmann::ordered_json WriteValue(const RecordDictionary<T>& value)
{
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (const auto& [key, element] : value)
        object[key] = WriteValue(element);
    return object;
}

template <class T>
nlohmann::ordered_json WriteValue(const std::optional<T>& value)
{
    return value ? WriteValue(*value) : nlohmann::ordered_json();
}

template <Record T>
nlohmann::ordered_json WriteValue(const T& value)
{
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    Writer writer(object);
    T::Visit(value, writer);
    return object;
}
} // namespace detail

namespace detail
{
/// Collects the members of a request form that carry a value.
class FormCollector
{
public:
    explicit FormCollector(RecordMap& members) : members(members) {}

    void operator()(const char* key, const FormText& member)
    {
        if (member.kind != FormText::Absent)
            members.emplace_back(key, member.text);
    }

private:
    RecordMap& members;
};
} // namespace detail

/// The members of a request form (a record of FormText members) that carry a value, as (name, text)
/// pairs in field order: the form as the SDK hands it to the HTTP client.
template <Record T>
RecordMap FormMembers(const T& form)
{
    RecordMap members;
    detail::FormCollector collector(members);
    T::Visit(form, collector);
    return members;
}

namespace detail
{
/// Reads a whole value; on failure `target` is unchanged.
template <class T, class Json>
base::Result<> ReadWhole(const Json& json, T& target)
{
    std::string error;
    T read{};
    ReadValue(json, std::string(), error, read);
    if (error.empty())
        target = std::move(read);
    return base::Result<>{std::move(error)};
}
} // namespace detail

/// Reads `record` from a JSON value (either nlohmann flavour). On failure `record` is unchanged and
/// the result names the field ("data.gameConfig.ad_interval.rates[0].rate: expected a whole number").
template <Record T, class Json>
base::Result<> ReadRecord(const Json& json, T& record)
{
    return detail::ReadWhole(json, record);
}

/// Reads a JSON object of values of one type, in its order. On failure `dictionary` is unchanged.
template <class T, class Json>
base::Result<> ReadDictionary(const Json& json, RecordDictionary<T>& dictionary)
{
    return detail::ReadWhole(json, dictionary);
}

/// Reads a JSON array of values of one type ("[2].price: expected a number"). On failure `list` is
/// unchanged.
template <class T, class Json>
base::Result<> ReadList(const Json& json, std::vector<T>& list)
{
    return detail::ReadWhole(json, list);
}

/// The list as a JSON array.
template <class T>
nlohmann::ordered_json WriteList(const std::vector<T>& list)
{
    return detail::WriteValue(list);
}

/// The dictionary as a JSON object whose keys stand in its order.
template <class T>
nlohmann::ordered_json WriteDictionary(const RecordDictionary<T>& dictionary)
{
    return detail::WriteValue(dictionary);
}

/// Parses a whole answer text into `record`. A text that is not JSON fails with the parser's message.
template <Record T>
base::Result<> ParseRecord(std::string_view text, T& record)
{
    const base::Result<nlohmann::ordered_json> json = base::JsonText::Parse(text);
    if (!json)
        return base::Result<>::Failure(json.error);
    return ReadRecord(*json.value, record);
}

/// The record as a JSON object whose keys stand in field order; absent records and lists are null.
template <Record T>
nlohmann::ordered_json WriteRecord(const T& record)
{
    return detail::WriteValue(record);
}

/// Writes the record's fields into `object` in field order: a member the object has already keeps its
/// place and takes the record's value, the others follow its members, and an absent Omittable member
/// leaves the object as it is.
template <Record T>
void WriteInto(const T& record, nlohmann::ordered_json& object)
{
    detail::Writer writer(object);
    T::Visit(record, writer);
}

/// The record as compact JSON text.
template <Record T>
std::string RecordText(const T& record)
{
    return WriteRecord(record).dump();
}

} // namespace KorvelSDK::DataStruct

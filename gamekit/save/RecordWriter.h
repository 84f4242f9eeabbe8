#pragma once

#include <concepts>
#include <string>

#include <nlohmann/json.hpp>

namespace gamekit
{

/// The one writer of a saved record's fields: each save object names its fields through it, so a record
/// is written over what the file held (a later game's fields stay) and a value keeps the JSON form it
/// always had (a flag as true/false, a whole number without a fraction, a text as text).
class RecordWriter
{
public:
    /// Writes into `record`, which keeps every member it already has.
    explicit RecordWriter(nlohmann::ordered_json& record) : record(record) {}

    /// Sets the field `key`: a member already there keeps its place, a new one goes last.
    template <class V>
        requires std::same_as<V, bool> || std::same_as<V, int> || std::same_as<V, std::string>
    void Set(const std::string& key, const V& value)
    {
        record[key] = value;
    }

private:
    nlohmann::ordered_json& record;
};

} // namespace gamekit

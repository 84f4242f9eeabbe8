#pragma once

#include <string>
#include <utility>
#include <vector>

namespace KorvelSDK::DataStruct
{

/// A JSON object of string values in the order it was read, so that writing it back keeps its keys
/// where they were.
using RecordMap = std::vector<std::pair<std::string, std::string>>;

/// The value of `key`, or null when the map has none.
inline const std::string* FindInMap(const RecordMap& map, const std::string& key)
{
    for (const auto& [name, value] : map)
        if (name == key)
            return &value;
    return nullptr;
}

} // namespace KorvelSDK::DataStruct

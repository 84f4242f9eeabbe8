#pragma once

#include <string>
#include <utility>
#include <vector>

namespace KorvelSDK::DataStruct
{

/// A JSON object of values of one type, in the order it was read, so that writing it back keeps its
/// keys where they were.
template <class T>
using RecordDictionary = std::vector<std::pair<std::string, T>>;

/// A JSON object of string values.
using RecordMap = RecordDictionary<std::string>;

/// The value of `key`, or null when the map has none.
template <class T>
const T* FindInMap(const RecordDictionary<T>& map, const std::string& key)
{
    for (const auto& [name, value] : map)
        if (name == key)
            return &value;
    return nullptr;
}

} // namespace KorvelSDK::DataStruct

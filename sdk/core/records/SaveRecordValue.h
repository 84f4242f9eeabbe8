#pragma once

#include <optional>

#include <nlohmann/json.hpp>

namespace KorvelSDK::DataStruct
{

/// A save record of the game as an archived preference carries it (the text of {"value": ...} in the
/// write's `v`); the value as it stands, absent when the record has none.
struct SaveRecordValue
{
    std::optional<nlohmann::ordered_json> value;

    template <class Self, class Fields>
    static void Visit(Self& self, Fields& fields)
    {
        fields("value", self.value);
    }
};

} // namespace KorvelSDK::DataStruct

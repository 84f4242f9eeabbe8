#pragma once

#include <string>

namespace KorvelSDK::DataStruct
{

/// The outcome of reading a record: empty on success, otherwise the first problem with the path of
/// the field that caused it ("data.gameConfig.trackNum: expected a string").
struct RecordResult
{
    std::string error;

    bool Ok() const { return error.empty(); }
    explicit operator bool() const { return Ok(); }
};

} // namespace KorvelSDK::DataStruct

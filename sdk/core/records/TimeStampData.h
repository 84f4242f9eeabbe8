#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace KorvelSDK::DataStruct
{

/// The answer of the time request: the server's current time as a Unix time stamp in milliseconds.
/// A missing `data` is kept apart from 0, so an answer without a time does not move the clock.
struct TimeStampData
{
    std::string msg;
    int code = 0;
    std::optional<std::int64_t> data;

    /// The fields in their JSON order (see RecordJson.h).
    template <class Self, class Fields>
    static void Visit(Self& self, Fields& fields)
    {
        fields("msg", self.msg);
        fields("code", self.code);
        fields("data", self.data);
    }
};

} // namespace KorvelSDK::DataStruct

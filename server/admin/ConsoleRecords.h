#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace korvel::server
{

/// One routed request as the console's request log shows it: the path with its query's names but
/// none of their values, so no open id, code or sign is kept.
struct LoggedRequest
{
    std::int64_t sequence = 0;
    std::int64_t timeMs = 0;
    std::string method;
    std::string path;
    int status = 0;
    double milliseconds = 0;

    /// As the console's request log answers it.
    template <class Self, class Fields>
    static void Visit(Self& self, Fields& fields)
    {
        fields("sequence", self.sequence);
        fields("time", self.timeMs);
        fields("method", self.method);
        fields("path", self.path);
        fields("status", self.status);
        fields("milliseconds", self.milliseconds);
    }
};

/// A tracking batch the tracking service refused, with the reason it answered.
struct RefusedBatch
{
    std::int64_t sequence = 0;
    std::int64_t timeMs = 0;
    std::string appId;
    int status = 0;
    std::string reason;
    /// The "$action" of each event the batch held, when its body could be read.
    std::vector<std::string> actions;
    std::size_t bytes = 0;
};

} // namespace korvel::server

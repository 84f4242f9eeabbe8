#pragma once

#include <string>

namespace KorvelSDK
{

/// The request headers the native layer reports ("getHeader"), as JSON.
struct HttpHead
{
    std::string uuid;
    std::string channel;
    std::string umid;
    std::string device;
    std::string platform;

    /// The fields in their JSON order (see RecordJson.h).
    template <class Self, class Fields>
    static void Visit(Self& self, Fields& fields)
    {
        fields("uuid", self.uuid);
        fields("channel", self.channel);
        fields("umid", self.umid);
        fields("device", self.device);
        fields("platform", self.platform);
    }
};

} // namespace KorvelSDK

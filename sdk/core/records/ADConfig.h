#pragma once

#include <optional>
#include <string>
#include <vector>

namespace KorvelSDK::DataStruct
{

/// The advertising unit identifiers of the server, one array per advertisement kind. The platform layers take theirs from the channel configurations instead.
struct ADConfig
{
    std::optional<std::vector<std::string>> bid;
    std::optional<std::vector<std::string>> spoid;
    std::optional<std::vector<std::string>> awardid;
    std::optional<std::vector<std::string>> nativeid;
    std::optional<std::vector<std::string>> nativeBannerid;
    std::optional<std::vector<std::string>> nativeplay;
    std::optional<std::vector<std::string>> nativeall;
    std::optional<std::vector<std::string>> spsid;
    /// JSON key "template" (a C++ keyword).
    std::optional<std::vector<std::string>> template_;
    std::optional<std::vector<std::string>> boxBanner;
    std::optional<std::vector<std::string>> boxPort;
    std::optional<std::vector<std::string>> boxDrawer;
    std::string wxVideoId;

    /// The fields in their JSON order (see RecordJson.h).
    template <class Self, class Fields>
    static void Visit(Self& self, Fields& fields)
    {
        fields("bid", self.bid);
        fields("spoid", self.spoid);
        fields("awardid", self.awardid);
        fields("nativeid", self.nativeid);
        fields("nativeBannerid", self.nativeBannerid);
        fields("nativeplay", self.nativeplay);
        fields("nativeall", self.nativeall);
        fields("spsid", self.spsid);
        fields("template", self.template_);
        fields("boxBanner", self.boxBanner);
        fields("boxPort", self.boxPort);
        fields("boxDrawer", self.boxDrawer);
        fields("wxVideoId", self.wxVideoId);
    }
};

} // namespace KorvelSDK::DataStruct

#pragma once

#include <string>

namespace KorvelSDK
{

/// The BI tracking service's deployment settings (the settings file's class "FerncrestBI"), read by
/// the BI tracker of the online services when it starts.
struct FerncrestBIConfigValues
{
    /// The tracking service's base address (an origin without a trailing "/"); empty = none.
    std::string APIURL;
    /// The application's id at the tracking service.
    std::string APPID;
    /// The application's signing key at the tracking service; never logged.
    std::string APPKey;

    /// The fields in their settings-file order.
    template <class Self, class Fields>
    static void Visit(Self& self, Fields& fields)
    {
        fields("APIURL", self.APIURL);
        fields("APPID", self.APPID);
        fields("APPKey", self.APPKey);
    }
};

} // namespace KorvelSDK

#pragma once

#include "sdk/core/config/FerncrestBIConfigValues.h"

namespace KorvelSDK
{

/// The BI tracking service's settings from the deployment settings file. Each field is a view onto
/// the one live set `values`.
class FerncrestBIConfig
{
public:
    static inline FerncrestBIConfigValues values;

    static inline std::string& APIURL = values.APIURL;
    static inline std::string& APPID = values.APPID;
    static inline std::string& APPKey = values.APPKey;

    /// Back to the built-in defaults.
    static void Reset() { values = FerncrestBIConfigValues{}; }
};

} // namespace KorvelSDK

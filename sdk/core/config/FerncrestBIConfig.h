#pragma once

#include "sdk/core/config/FerncrestBIConfigValues.h"
#include "framework/core/SettingsSet.h"

namespace KorvelSDK
{

/// The BI tracking service's settings from the deployment settings file. Each field is a view onto
/// the one live set `values`.
class FerncrestBIConfig : public KorvelFramework::SettingsSet<FerncrestBIConfigValues>
{
public:
    static inline std::string& APIURL = values.APIURL;
    static inline std::string& APPID = values.APPID;
    static inline std::string& APPKey = values.APPKey;
};

} // namespace KorvelSDK

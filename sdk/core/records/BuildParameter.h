#pragma once

#include <string>

namespace KorvelSDK::DataStruct
{

/// The build flags packaged in the text resource "BuildParameter".
struct BuildParameter
{
    bool isAAB = false;
    bool release = false;
    int isLog = 0;
    int abroad = 0;
    int buildNumber = 0;
    std::string versionName;
    std::string versionCode;

    /// The fields in their JSON order (see RecordJson.h).
    template <class Self, class Fields>
    static void Visit(Self& self, Fields& fields)
    {
        fields("isAAB", self.isAAB);
        fields("release", self.release);
        fields("isLog", self.isLog);
        fields("abroad", self.abroad);
        fields("buildNumber", self.buildNumber);
        fields("versionName", self.versionName);
        fields("versionCode", self.versionCode);
    }
};

} // namespace KorvelSDK::DataStruct

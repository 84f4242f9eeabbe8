#pragma once

#include <string>

namespace KorvelSDK::DataStruct
{

/// The interstitial layout settings.
struct OpSpotNew
{
    int addTempSpotNum = 0;
    float tempADScale = 0.0f;
    float typeDelTime = 0.0f;
    float isGamePage = 0.0f;
    int autoShowTime = 0;
    int tempADTop = 0;

    /// The fields in their JSON order (see RecordJson.h).
    template <class Self, class Fields>
    static void Visit(Self& self, Fields& fields)
    {
        fields("addTempSpotNum", self.addTempSpotNum);
        fields("tempADScale", self.tempADScale);
        fields("typeDelTime", self.typeDelTime);
        fields("isGamePage", self.isGamePage);
        fields("autoShowTime", self.autoShowTime);
        fields("tempADTop", self.tempADTop);
    }
};

} // namespace KorvelSDK::DataStruct

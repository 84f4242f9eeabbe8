#pragma once

#include <string>

#include "sdk/platform/android/AdRect.h"

namespace KorvelSDK
{

/// The layout of a custom advertisement as the native layer reads it: the screen, the size and the
/// position of the advertisement.
struct CustomAdLayout
{
    int adtype = 0;
    std::string pageType = "OTHER";
    AdRect winSize;
    AdRect nowSize;
    AdRect nowPos;

    template <class Self, class Fields>
    static void Visit(Self& self, Fields& fields)
    {
        fields("adtype", self.adtype);
        fields("pageType", self.pageType);
        fields("winSize", self.winSize);
        fields("nowSize", self.nowSize);
        fields("nowPos", self.nowPos);
    }
};

} // namespace KorvelSDK

#include <gtest/gtest.h>

#include "engine/core/Device.h"
#include "sdk/core/config/KVAliPayConfig.h"
#include "sdk/core/config/KVQQConfig.h"
#include "sdk/core/config/TouTiaoConfig.h"
#include "sdk/core/config/WeChatConfig.h"

namespace KorvelSDK
{
namespace
{

// Every set back to its defaults as made on a screen of this size.
void ResetChannelsOn(int width, int height)
{
    engine::Device::SetScreenSize(width, height);
    WeChatConfig::Reset();
    TouTiaoConfig::Reset();
    KVQQConfig::Reset();
    KVAliPayConfig::Reset();
}

TEST(ChannelConfig, BannerStylesSpanTheScreenAsItIsWhenTheSettingsAreMade)
{
    for (const int width : {1080, 2400})
    {
        ResetChannelsOn(width, 1200);
        const struct
        {
            const char* channel;
            const KVRect& style;
            float height;
        } cases[] = {{"WeChat", WeChatConfig::BannerStyle, 300.0f},
                     {"TouTiao", TouTiaoConfig::BannerStyle, 300.0f},
                     {"QQ", KVQQConfig::BannerStyle, 100.0f},
                     {"AliPay", KVAliPayConfig::BannerStyle, 100.0f}};
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.channel);
            EXPECT_EQ(c.style.x, 0.0f);
            EXPECT_EQ(c.style.y, 0.0f);
            EXPECT_EQ(c.style.width, static_cast<float>(width));
            EXPECT_EQ(c.style.height, c.height);
        }
    }
    // A later change of the screen leaves the settings as they were made.
    engine::Device::SetScreenSize(720, 1280);
    EXPECT_EQ(WeChatConfig::BannerStyle.width, 2400.0f);
    ResetChannelsOn(720, 1280);
}

} // namespace
} // namespace KorvelSDK

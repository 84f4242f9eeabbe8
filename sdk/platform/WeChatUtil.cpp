/*
 * Owns the WeChat reporting singleton, built on first use and dropped by Shutdown.
 */
#include "sdk/platform/WeChatUtil.h"

namespace KorvelSDK
{

WeChatUtil& WeChatUtil::Instance()
{
    if (!instance)
        instance.reset(new WeChatUtil());
    return *instance;
}

void WeChatUtil::Shutdown() { instance.reset(); }

} // namespace KorvelSDK

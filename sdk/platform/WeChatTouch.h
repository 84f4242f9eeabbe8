#pragma once

#include "engine/core/Component.h"

namespace KorvelSDK
{

/// Relays the WeChat host's touches to the engine; outside that host it does nothing.
class WeChatTouch : public engine::Component
{
};

} // namespace KorvelSDK

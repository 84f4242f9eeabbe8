#pragma once

#include "engine/core/Component.h"

namespace KorvelSDK
{

/// Relays the WeChat host's keyboard to an input field; outside that host it does nothing.
class WeChatInput : public engine::Component
{
};

} // namespace KorvelSDK

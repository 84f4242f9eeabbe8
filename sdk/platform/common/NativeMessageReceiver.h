#pragma once

#include <string>

#include "engine/core/Component.h"

namespace KorvelSDK
{

/// A component that takes the host application's messages addressed to its scene object by name
/// ("androidReceiverObj", "iOSReceiverObj"). Runs on the main thread only; NativeMessages delivers.
class NativeMessageReceiver : public engine::Component
{
public:
    /// Handles one message: `method` names the operation ("ReceiverResult"), `text` is its argument.
    /// Unknown methods and malformed texts are logged and ignored by the receiver.
    virtual void OnNativeMessage(const std::string& method, const std::string& text) = 0;
};

} // namespace KorvelSDK

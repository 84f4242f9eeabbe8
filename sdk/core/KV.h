#pragma once

#include "sdk/core/KVSDKBase.h"

namespace KorvelSDK
{

/// The SDK's facade: hands out its singletons.
class KV
{
public:
    /// Starts the SDK: makes the platform component (the desktop simulation on this platform).
    static void Init();
    /// The platform component; null before Init.
    static KVSDKBase* SDK();
};

} // namespace KorvelSDK

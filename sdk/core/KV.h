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
    /// Ends the SDK's session: destroys its services (the manager and its platform component), so the
    /// next use starts from the beginning. The session owner calls this before GI::Shutdown, the tests
    /// in their TearDown.
    static void Shutdown();
};

} // namespace KorvelSDK

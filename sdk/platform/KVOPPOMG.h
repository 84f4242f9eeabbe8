#pragma once

#include "sdk/core/KVSDKBase.h"

namespace KorvelSDK
{

/// The platform component of the OPPO mini-game host: every operation keeps the base's behaviour
/// (see KVSDKBase). The start-up chain never selects it; it is here for a build for that host.
class KVOPPOMG : public KVSDKBase
{
};

} // namespace KorvelSDK

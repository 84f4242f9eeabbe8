#pragma once

namespace KorvelSDK
{

/// Puts the online services in place of the SDK core's logging stand-ins (the cloud archive); the
/// game calls it once while it registers its components, before the SDK starts.
void InstallOnlineServices();

} // namespace KorvelSDK

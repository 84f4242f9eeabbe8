#pragma once

namespace KorvelSDK
{

/// Puts the online services in place of the SDK core's logging stand-ins (the cloud archive); the
/// game calls it once while it registers its components, before the SDK starts.
void InstallOnlineServices();

/// Destroys the online services (analytics, BI, leaderboards, redeem codes, subscribe messages) in a
/// fixed order; the session owner calls it before KV::Shutdown, tests in TearDown.
void ShutdownOnlineServices();

} // namespace KorvelSDK

#pragma once

namespace KorvelSDK
{

/// The kind of interstitial that the server's rotation picks next (KVSDKBase::GetIntersType).
enum class AdInterType
{
    spot_sys = 0,
    videospot = 1,
    matrixspot = 2,
};

} // namespace KorvelSDK

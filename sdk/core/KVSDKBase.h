#pragma once

#include <functional>
#include <optional>
#include <string>

#include "sdk/core/DataStruct.h"

namespace KorvelSDK
{

/// The platform component that shows advertisements and holds the online data. Each platform
/// (desktop simulation now; Android, iOS later) is a subclass.
class KVSDKBase
{
public:
    virtual ~KVSDKBase() = default;

    /// The server's game configuration, or nothing before online data arrived.
    virtual std::optional<GameConfig> GetGameConfig() const = 0;
    virtual void ShowBanner(float x, float y, float width, float height) = 0;
    virtual void ShowInterstitial(int level, std::function<void(bool)> complate, const std::string& scene) = 0;
    /// Shows a rewarded video; exactly one of the callbacks runs later, on the main thread.
    virtual void ShowReward(std::function<void()> suc, std::function<void()> fail) = 0;
};

} // namespace KorvelSDK

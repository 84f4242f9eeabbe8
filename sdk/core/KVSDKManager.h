#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "sdk/core/KVSDKBase.h"

namespace KorvelSDK
{

/// The game's only door to the SDK: a banner, an "other" interstitial and a rewarded video.
/// Requests go to the platform component; until one exists they are refused (and logged).
/// Every callback runs on the main thread, on a later frame or at once.
class KVSDKManager
{
public:
    /// The one manager of the session, made on first use.
    static KVSDKManager& Instance();
    /// Destroys the manager and its platform component; the next Instance() makes a fresh one
    /// (KV::Shutdown calls this).
    static void Shutdown();

    /// Requests a banner at (x, y, width, height); all zero leaves the placement to the platform.
    void ShowBanner(const std::array<float, 4>& rect);
    /// Requests an interstitial at an "other" moment of the game.
    void ShowInsterByOther(int level, std::function<void(bool)> complate, const std::string& scene);
    /// Requests a rewarded video; `suc` runs at most once, only when it was watched to its end.
    void ShowReward(std::function<void()> suc, std::function<void()> fail);

    /// Hands answers over on the main thread; the SDK's own object calls it once per frame.
    void Update(double gameTime);

    /// Raised for every request with its name ("banner", "interstitial", "reward"): the headless
    /// event log listens here.
    engine::Event<const std::string&> requestMade;

    /// The platform component; null before start-up.
    std::unique_ptr<KVSDKBase> _SDK;

private:
    KVSDKManager() = default;
    static inline std::unique_ptr<KVSDKManager> instance;
};

} // namespace KorvelSDK

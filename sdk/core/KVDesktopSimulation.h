#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "sdk/core/KVSDKBase.h"

namespace KorvelSDK
{

/// A desktop stand-in for the platform component: a rewarded video succeeds after a short delay of
/// game time, interstitials and banners are only logged. Tests switch the video's outcome.
class KVDesktopSimulation : public KVSDKBase
{
public:
    /// Seconds of game time a simulated video takes.
    static constexpr double REWARD_DELAY = 0.5;

    std::optional<GameConfig> GetGameConfig() const override { return gameConfig; }
    void ShowBanner(float x, float y, float width, float height) override;
    void ShowInterstitial(int level, std::function<void(bool)> complate, const std::string& scene) override;
    void ShowReward(std::function<void()> suc, std::function<void()> fail) override;

    /// Delivers the answers whose time has come; called once per frame.
    void Update(double gameTime);

    /// What the next videos do: succeed (the default), fail, or never answer (a stuck platform).
    enum class RewardOutcome
    {
        Success,
        Failure,
        NoAnswer,
    };
    void SetRewardOutcome(RewardOutcome outcome) { rewardOutcome = outcome; }
    void SetGameConfig(std::optional<GameConfig> config) { gameConfig = std::move(config); }
    std::size_t PendingAnswers() const { return pending.size(); }

private:
    struct Pending
    {
        double due;
        std::function<void()> answer;
    };
    std::optional<GameConfig> gameConfig = GameConfig{"ISBN 978-7-0000-0000-0"};
    RewardOutcome rewardOutcome = RewardOutcome::Success;
    std::vector<Pending> pending;
    double now = 0.0;
};

} // namespace KorvelSDK

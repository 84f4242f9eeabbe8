#pragma once

#include <functional>
#include <vector>

#include "sdk/core/KVSDKBase.h"

namespace KorvelSDK
{

/// A quiet platform component for tests of the game's screens: a rewarded video answers after a
/// short delay of game time without any alert, interstitials and banners are only logged. Tests put
/// it in place with KVSDKManager::SetSDK and switch the video's outcome.
class KVDesktopSimulation : public KVSDKBase
{
public:
    /// Seconds of game time a simulated video takes.
    static constexpr double REWARD_DELAY = 0.5;

    /// What the next videos do: succeed (the default), fail, or never answer (a stuck platform).
    enum class RewardOutcome
    {
        Success,
        Failure,
        NoAnswer,
    };

    void ShowReward(const std::string& scene, Callback suc, Callback fail) override;
    void SetRewardOutcome(RewardOutcome outcome) { rewardOutcome = outcome; }
    /// Replaces the login data, and so the game configuration the game reads.
    void SetGameConfig(std::optional<GameConfig> config);
    std::size_t PendingAnswers() const { return pending.size(); }

protected:
    void OnUpdate() override;

private:
    struct Pending
    {
        double due;
        std::function<void()> answer;
    };
    RewardOutcome rewardOutcome = RewardOutcome::Success;
    std::vector<Pending> pending;
};

} // namespace KorvelSDK

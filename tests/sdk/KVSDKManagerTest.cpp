/*
 * Runs the SDK manager against the desktop simulation, passing clock readings to Update by hand so
 * that no real time is spent. It checks that a reward is answered once, that a failed one grants
 * nothing, and that requests are announced by kind.
 */
#include <gtest/gtest.h>

#include "sdk/core/KV.h"
#include "sdk/core/KVDesktopSimulation.h"
#include "sdk/core/KVSDKManager.h"

namespace KorvelSDK
{
namespace
{
TEST(KVSDKManager, RewardAnswersOnceAfterTheVideoAndFailureGrantsNothing)
{
    KV::Init();
    KVSDKManager& manager = KVSDKManager::Instance();
    // The outcome switch exists on the simulation only, hence the cast; the assertion stops the
    // test before a null pointer is used.
    auto* simulation = dynamic_cast<KVDesktopSimulation*>(KV::SDK());
    ASSERT_NE(simulation, nullptr);
    std::vector<std::string> requests;
    const auto id = manager.requestMade.Subscribe([&](const std::string& r) { requests.push_back(r); });

    int granted = 0;
    int failed = 0;
    // Sets the manager's clock to 10.0, from which the reward's delay is counted.
    manager.Update(10.0);
    manager.ShowReward([&] { ++granted; }, [&] { ++failed; });
    manager.Update(10.1);
    EXPECT_EQ(granted, 0); // the video is still playing
    manager.Update(10.0 + KVDesktopSimulation::REWARD_DELAY);
    // A later update must not grant the same reward again.
    manager.Update(20.0);
    EXPECT_EQ(granted, 1);

    simulation->SetRewardOutcome(KVDesktopSimulation::RewardOutcome::Failure);
    manager.ShowReward([&] { ++granted; }, nullptr); // no failure callback: nothing to call
    manager.ShowReward([&] { ++granted; }, [&] { ++failed; });
    manager.Update(30.0);
    EXPECT_EQ(granted, 1);
    EXPECT_EQ(failed, 1);
    simulation->SetRewardOutcome(KVDesktopSimulation::RewardOutcome::Success);

    manager.ShowBanner({0, 0, 0, 0});
    manager.ShowInsterByOther(3, nullptr, "");
    // The two failed rewards are announced as well: a request is reported whatever its outcome.
    EXPECT_EQ(requests, (std::vector<std::string>{"reward", "reward", "reward", "banner", "interstitial"}));
    ASSERT_TRUE(KV::SDK()->GetGameConfig().has_value());
    // The handler refers to the local vector, so it must be gone before the test returns.
    manager.requestMade.Unsubscribe(id);
}
} // namespace
} // namespace KorvelSDK

/*
 * Checks a countdown whose full time comes from an upgrade's stage: when it runs, pauses,
 * completes, gains time and resets. The fixture binds the timer to a two-stage upgrade and counts
 * completion events, while the tests step simulated time. The upgrade and the timer are linked, so
 * the order in which they are taken down matters.
 */
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "gamekit/timer/CountdownTimer.h"
#include "gamekit/upgrades/BaseUpgrade.h"
#include "tests/gamekit/GamekitFixture.h"

namespace gamekit
{
namespace
{

// Maps the stage to a full time: stage 0 gives 20 s and stage 1 gives 30 s. The level is used as
// an index, so it has to stay below the number of entries.
class TimerUpgrade : public BaseUpgrade
{
public:
    std::vector<float> seconds{20.0f, 30.0f};
    int GetStageCount() const override { return static_cast<int>(seconds.size()); }
    float Seconds() const { return seconds[static_cast<std::size_t>(GetUpgradeLevel())]; }
};

class CountdownTimerTest : public testing::GamekitFixture
{
protected:
    void SetUp() override
    {
        GamekitFixture::SetUp();
        timer = engine::SceneObject::Create("Timer")->AddComponent<CountdownTimer>();
        // The timer gets a function rather than a number, so it can ask for the full time again
        // when the stage changes.
        timer->BindUpgrade(upgrade, [this] { return upgrade.Seconds(); });
        completions =
            std::make_unique<engine::Subscription>(timer->OnTimerCompleted, [this] { ++completed; });
        RunFrames(1);
    }
    void TearDown() override
    {
        // The timer listens to the upgrade: it goes first, as the level's timer goes before the game's
        // upgrades.
        completions.reset();
        engine::SceneObject::Destroy(&timer->GetSceneObject());
        RunFrames(1);
        GamekitFixture::TearDown();
    }
    TimerUpgrade upgrade;
    CountdownTimer* timer = nullptr;
    // Held by pointer so that TearDown can end the subscription before the timer that owns the
    // event is destroyed.
    std::unique_ptr<engine::Subscription> completions;
    int completed = 0;
};

TEST_F(CountdownTimerTest, CountsDownOnlyWhilePlayingAndCompletesOnce)
{
    EXPECT_EQ(CountdownTimer::Instance(), timer);
    EXPECT_FLOAT_EQ(timer->GetTimeLeft(), 20.0f);
    RunSeconds(1.0);
    EXPECT_FLOAT_EQ(timer->GetTimeLeft(), 20.0f); // ready: paused at full time
    timer->Play();
    RunSeconds(5.0);
    EXPECT_NEAR(timer->GetTimeLeft(), 15.0f, 1e-3f);
    EXPECT_EQ(timer->GetFormattedTime(), "0:15");
    timer->Pause();
    RunSeconds(2.0);
    EXPECT_NEAR(timer->GetTimeLeft(), 15.0f, 1e-3f);
    timer->Play();
    RunSeconds(15.0);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(timer->IsCompleted());
    EXPECT_FALSE(timer->IsPlaying());
    // More time after completion must not raise the event again.
    RunSeconds(2.0);
    EXPECT_EQ(completed, 1);
}

TEST_F(CountdownTimerTest, AddedTimeLetsItRunAgain)
{
    timer->Play();
    RunSeconds(20.0);
    ASSERT_EQ(completed, 1);
    timer->Play(); // no time left: stays stopped
    RunSeconds(1.0);
    EXPECT_EQ(completed, 1);

    // 10 s are added to the 0 s left. Play works again because there is time to count, and
    // reaching zero a second time completes a second time.
    timer->AddTime(10.0f);
    timer->Play();
    RunSeconds(9.5);
    EXPECT_EQ(completed, 1);
    EXPECT_NEAR(timer->GetTimeLeft(), 0.5f, 1e-3f);
    RunSeconds(0.5);
    EXPECT_EQ(completed, 2);
}

TEST_F(CountdownTimerTest, AddedTimeIsAddedToTheTimeStillLeft)
{
    timer->Play();
    RunSeconds(5.0);
    ASSERT_NEAR(timer->GetTimeLeft(), 15.0f, 1e-3f);
    timer->AddTime(10.0f);
    EXPECT_NEAR(timer->GetTimeLeft(), 25.0f, 1e-3f);
    // 25 - 30 would be -5; the time is held at 0.
    timer->AddTime(-30.0f); // never below zero
    EXPECT_EQ(timer->GetTimeLeft(), 0.0f);
}

TEST_F(CountdownTimerTest, ResetKeepsOrResetsTheTimerUpgrade)
{
    upgrade.UpgradeStage(); // bought in the menu: the ready timer follows the new stage
    EXPECT_FLOAT_EQ(timer->GetTimeLeft(), 30.0f);
    timer->Play();
    RunSeconds(12.0);

    // Either reset refills to the full time of the stage that results and stops the timer; the
    // argument decides whether the upgrade falls back to its first stage.
    timer->Reset(false); // replay: stage kept
    EXPECT_EQ(upgrade.GetUpgradeLevel(), 1);
    EXPECT_FLOAT_EQ(timer->GetTimeLeft(), 30.0f);
    EXPECT_FALSE(timer->IsPlaying());

    timer->Play();
    RunSeconds(3.0);
    timer->Reset(true); // next level: first stage, its full time, paused
    EXPECT_EQ(upgrade.GetUpgradeLevel(), 0);
    EXPECT_FLOAT_EQ(timer->GetTimeLeft(), 20.0f);
    RunSeconds(1.0);
    EXPECT_FLOAT_EQ(timer->GetTimeLeft(), 20.0f);
    EXPECT_EQ(completed, 0);
}

TEST_F(CountdownTimerTest, AnUpgradeWhileCountingDoesNotRefill)
{
    timer->Play();
    RunSeconds(5.0);
    upgrade.UpgradeStage();
    // The full time rises to 30 s but the running count stays at 15 s, unlike the ready timer,
    // which follows the new stage.
    EXPECT_NEAR(timer->GetTimeLeft(), 15.0f, 1e-3f);
    EXPECT_FLOAT_EQ(timer->GetFullTime(), 30.0f);
}

TEST(CountdownFormatTest, WholeSecondsRoundedUp)
{
    EXPECT_EQ(CountdownTimer::FormatTime(0.0f), "0:00");
    // Rounding up keeps the display above 0:00 until the time has really run out; negative times
    // show as 0:00.
    EXPECT_EQ(CountdownTimer::FormatTime(8.2f), "0:09");
    EXPECT_EQ(CountdownTimer::FormatTime(90.0f), "1:30");
    EXPECT_EQ(CountdownTimer::FormatTime(-3.0f), "0:00");
}

} // namespace
} // namespace gamekit

/*
 * Checks the easing curves by value and then the tweens built on them: delayed calls, moves,
 * scales, chains, ping-pong, killing and completion. The fixture advances the world in frames of
 * 1/60 s, so durations turn into exact frame counts, such as 6 frames for 0.1 s. Tweens on scene
 * objects are also filed under their target, which lets them be stopped together or end with the
 * object. Handles returned by the tween calls report whether a tween is still active or has
 * completed.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "gamekit/tween/Ease.h"
#include "gamekit/tween/Tween.h"
#include "gamekit/tween/TweenSystem.h"
#include "tests/gamekit/GamekitFixture.h"

namespace gamekit
{
namespace
{
using testing::GamekitFixture;

// One point on a curve: the ease, the progress t, and the eased value expected there.
struct EaseCase
{
    Ease ease;
    float t;
    float expected;
};

TEST(EaseTest, ValuesOfTheCurvesTheGameUses)
{
    // Eases are also stored as plain numbers in data files, such as riseEase in a floating text,
    // so a shifted number would silently change the curve used there.
    EXPECT_EQ(static_cast<int>(Ease::Linear), 0);
    EXPECT_EQ(static_cast<int>(Ease::SineIn), 13);
    EXPECT_EQ(static_cast<int>(Ease::SineOut), 14);
    EXPECT_EQ(static_cast<int>(Ease::SineInOut), 15);
    EXPECT_EQ(static_cast<int>(Ease::BackIn), 25);
    EXPECT_EQ(static_cast<int>(Ease::BackOut), 26);
    EXPECT_EQ(DEFAULT_EASE, Ease::Linear);

    // Some points guard special cases. ExpoIn at 0 must be exactly 0, where 2^(10(t - 1)) alone
    // would give about 0.001. The Back curves leave the 0 to 1 range on purpose, and QuadIn at 1.5
    // gives 1 rather than 2.25 because t is clamped first.
    const std::vector<EaseCase> cases = {
        {Ease::Linear, 0.25f, 0.25f},
        {Ease::QuadIn, 0.5f, 0.25f},
        {Ease::QuadOut, 0.5f, 0.75f},
        {Ease::CubicOut, 0.5f, 0.875f},
        {Ease::ExpoIn, 0.0f, 0.0f},
        {Ease::ExpoIn, 0.5f, 0.03125f},
        {Ease::SineIn, 0.5f, 0.29289322f},
        {Ease::SineOut, 0.5f, 0.70710677f},
        {Ease::SineInOut, 0.25f, 0.14644661f},
        {Ease::SineInOut, 0.5f, 0.5f},
        {Ease::BackIn, 0.5f, -0.0876975f},
        {Ease::BackOut, 0.5f, 1.0876975f},
        {Ease::BackOut, 0.0f, 0.0f},
        {Ease::BounceOut, 1.0f, 1.0f},
        {Ease::QuadIn, 1.5f, 1.0f},
        {Ease::QuadOut, -1.0f, 0.0f}, // clamped
    };
    for (const EaseCase& c : cases)
        EXPECT_NEAR(ApplyEase(c.ease, c.t), c.expected, 1e-5f)
            << "ease " << static_cast<int>(c.ease) << " at " << c.t;

    // Walks the numbers from 0 until one is refused. Whatever its shape in between, a curve has to
    // start at 0 and end at 1, or a tween using it would jump at its ends.
    for (int e = 0; IsValidEase(e); ++e)
    {
        EXPECT_NEAR(ApplyEase(static_cast<Ease>(e), 0.0f), 0.0f, 1e-5f) << e;
        EXPECT_NEAR(ApplyEase(static_cast<Ease>(e), 1.0f), 1.0f, 1e-5f) << e;
    }
    EXPECT_FALSE(IsValidEase(31));
    EXPECT_FALSE(IsValidEase(-1));
}

class TweenTest : public GamekitFixture
{
};

TEST_F(TweenTest, DelayedCallFiresOnTheFrameItsTimeIsReached)
{
    int fired = 0;
    Tween::DelayedCall(0.3f, [&] { ++fired; });
    // 17 frames are about 0.283 s, just short of the delay.
    RunFrames(17);
    EXPECT_EQ(fired, 0);
    RunFrames(1); // 18 frames of 1/60 s are 0.3 s
    EXPECT_EQ(fired, 1);
    RunFrames(30);
    EXPECT_EQ(fired, 1);
}

TEST_F(TweenTest, NextFrameRunsOnTheFollowingFrameOnly)
{
    int fired = 0;
    Tween::NextFrame([&] { ++fired; });
    // The action is queued, not run inside the call itself.
    EXPECT_EQ(fired, 0);
    RunFrames(1);
    EXPECT_EQ(fired, 1);
    RunFrames(2);
    EXPECT_EQ(fired, 1);
}

TEST_F(TweenTest, FloatTweenFollowsItsEasingAndEndsExactly)
{
    std::vector<float> values;
    bool completed = false;
    Tween::DoFloat(2.0f, 4.0f, 0.5f, [&](float v) { values.push_back(v); })
        .SetEasing(Ease::QuadIn)
        .OnComplete([&] { completed = true; });
    RunFrames(15); // 0.25 s: half way in time, a quarter of the way in value
    ASSERT_FALSE(values.empty());
    // QuadIn turns half the time into 0.5² = 0.25 of the way, so the value is 2.5.
    EXPECT_NEAR(values.back(), 2.0f + 2.0f * 0.25f, 1e-4f);
    EXPECT_FALSE(completed);
    RunFrames(15);
    EXPECT_TRUE(completed);
    // The last value handed out is the end value itself, so callers need no final correction.
    EXPECT_FLOAT_EQ(values.back(), 4.0f);
}

TEST_F(TweenTest, StartDelayReadsTheStartValueWhenTheWaitEnds)
{
    engine::SceneObject* object = engine::SceneObject::Create("Prop");
    engine::Transform& t = object->GetTransform();
    t.SetLocalScale(glm::vec3(1.0f));
    Tween::DoScale(t, 2.0f, 0.2f).SetDelay(0.1f);
    RunFrames(3);
    t.SetLocalScale(glm::vec3(0.0f)); // changed during the wait: the tween starts from here
    RunFrames(3);                     // 0.1 s: the wait ends
    RunFrames(6);                     // half of the 0.2 s
    // Half way from 0 to 2 is 1. Had the start been read when the tween was created, it would run
    // from 1 to 2 and stand at 1.5 here.
    EXPECT_NEAR(t.GetLocalScale().x, 1.0f, 1e-4f);
    RunFrames(6);
    EXPECT_FLOAT_EQ(t.GetLocalScale().y, 2.0f);
}

TEST_F(TweenTest, MovesInWorldAndLocalSpace)
{
    engine::SceneObject* parent = engine::SceneObject::Create("Parent");
    parent->GetTransform().SetPosition({10.0f, 0.0f, 0.0f});
    engine::SceneObject* child = engine::SceneObject::Create("Child", parent);
    // The target is a world position: under a parent at x = 10 the child's local x has to end at
    // -10. The local move that follows ignores the parent's offset.
    Tween::DoMove(child->GetTransform(), {0.0f, 0.0f, 5.0f}, 0.1f);
    RunFrames(6);
    EXPECT_NEAR(glm::length(child->GetTransform().GetPosition() - glm::vec3(0, 0, 5)), 0.0f, 1e-4f);
    Tween::DoLocalMove(child->GetTransform(), {1.0f, 2.0f, 3.0f}, 0.1f);
    RunFrames(6);
    EXPECT_NEAR(glm::length(child->GetTransform().GetLocalPosition() - glm::vec3(1, 2, 3)), 0.0f, 1e-4f);
}

TEST_F(TweenTest, KillStopsWithoutCompletionUnlessAsked)
{
    float value = 0.0f;
    int completions = 0;
    TweenCase killed =
        Tween::DoFloat(0.0f, 1.0f, 1.0f, [&](float v) { value = v; }).OnComplete([&] { ++completions; });
    RunFrames(6);
    // A plain kill leaves the value where it was and skips the completion action; the handle then
    // reads as neither active nor completed.
    killed.Kill();
    const float frozen = value;
    RunFrames(60);
    EXPECT_FLOAT_EQ(value, frozen);
    EXPECT_FALSE(killed.IsActive());
    EXPECT_FALSE(killed.IsCompleted());
    EXPECT_EQ(completions, 0);

    TweenCase finished =
        Tween::DoFloat(0.0f, 1.0f, 1.0f, [&](float v) { value = v; }).OnComplete([&] { ++completions; });
    RunFrames(6);
    // With true the tween jumps to its end value and runs its completion action before it stops.
    finished.Kill(true);
    EXPECT_FLOAT_EQ(value, 1.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(finished.IsCompleted());
}

TEST_F(TweenTest, TweenOnADestroyedObjectStopsSilently)
{
    engine::SceneObject* object = engine::SceneObject::Create("Prop");
    int completions = 0;
    TweenCase scale = Tween::DoScale(object->GetTransform(), 0.0f, 0.5f).OnComplete([&] { ++completions; });
    RunFrames(5);
    // The object goes while its tween is running. The tween has to drop out without touching the
    // transform again, and its completion action is not run.
    engine::SceneObject::Destroy(object);
    RunFrames(60);
    EXPECT_FALSE(scale.IsActive());
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(TweenSystem::Current()->GetActiveCount(), 0u);
}

TEST_F(TweenTest, KillTweensOfStopsEveryTweenOfItsTargetAndOnlyThose)
{
    engine::SceneObject* a = engine::SceneObject::Create("A");
    engine::SceneObject* b = engine::SceneObject::Create("B");
    TweenCase scaleA = Tween::DoScale(a->GetTransform(), 0.0f, 1.0f);
    TweenCase moveA = Tween::DoMove(a->GetTransform(), glm::vec3(1.0f), 1.0f);
    TweenCase scaleB = Tween::DoScale(b->GetTransform(), 0.0f, 1.0f);
    // Filed under B at first, then moved to A: it belongs to A from then on.
    float value = 0.0f;
    TweenCase retargeted = Tween::DoFloat(0.0f, 1.0f, 1.0f, [&](float v) { value = v; }).SetTarget(b);
    // The new target has to replace the old filing, not add to it, or killing B's tweens would
    // stop this one too.
    retargeted.SetTarget(a);
    RunFrames(3);
    TweenSystem& system = *TweenSystem::Current();
    // The three are the scale, the move and the retargeted float tween.
    EXPECT_EQ(system.CountTweensOf(a), 3u);
    EXPECT_EQ(system.CountTweensOf(b), 1u);

    // B goes first on purpose: the retargeted tween must survive this and stop only with A's
    // tweens.
    Tween::KillTweensOf(b);
    EXPECT_FALSE(scaleB.IsActive());
    EXPECT_TRUE(retargeted.IsActive());
    Tween::KillTweensOf(a);
    EXPECT_FALSE(scaleA.IsActive());
    EXPECT_FALSE(moveA.IsActive());
    EXPECT_FALSE(retargeted.IsActive());
    EXPECT_EQ(system.CountTweensOf(a), 0u);

    // A new tween on the same object after the kill runs normally.
    TweenCase again = Tween::DoScale(a->GetTransform(), 2.0f, 0.1f);
    RunFrames(10);
    EXPECT_TRUE(again.IsCompleted());
    EXPECT_FLOAT_EQ(a->GetTransform().GetLocalScale().x, 2.0f);
}

TEST_F(TweenTest, ChainRunsStepsInOrderCarryingTheirTimes)
{
    engine::SceneObject* panel = engine::SceneObject::Create("Panel");
    engine::Transform& t = panel->GetTransform();
    std::vector<std::string> order;
    // The steps are created together but run one after another. The second move reads its start
    // when its turn comes: read at creation, it would go from 0 to 0 instead of down from 100.
    Tween::Sequence()
        .Append(Tween::DoLocalMove(t, {0.0f, 100.0f, 0.0f}, 0.4f).SetEasing(Ease::SineInOut))
        .AppendCallback([&] { order.push_back("top"); })
        .Append(Tween::DoLocalMove(t, {0.0f, 0.0f, 0.0f}, 0.2f).SetEasing(Ease::SineInOut))
        .OnComplete([&] { order.push_back("rest"); });
    RunFrames(12); // 0.2 s into the first step, half way with sine-in-out
    EXPECT_NEAR(t.GetLocalPosition().y, 50.0f, 1e-2f);
    RunFrames(12);
    // After 24 frames, 0.4 s, the callback between the two moves has run, while the completion
    // action waits for the last step.
    EXPECT_EQ(order, std::vector<std::string>{"top"});
    EXPECT_NEAR(t.GetLocalPosition().y, 100.0f, 1e-3f); // the second step starts from the top
    RunFrames(12);
    EXPECT_EQ(order, (std::vector<std::string>{"top", "rest"}));
    EXPECT_NEAR(t.GetLocalPosition().y, 0.0f, 1e-3f);
}

TEST_F(TweenTest, PingPongGoesThereAndBackWithItsOwnEasings)
{
    engine::SceneObject* button = engine::SceneObject::Create("Continue");
    engine::Transform& t = button->GetTransform();
    // One easing serves the way out and the other the way back, with 0.45 s for each leg.
    TweenCase pulse = Tween::DoScale(t, 1.05f, 0.45f).SetEasing(Ease::QuadIn).SetPingPong(Ease::QuadOut);
    RunFrames(27); // at the far end after 0.45 s
    EXPECT_NEAR(t.GetLocalScale().x, 1.05f, 1e-3f);
    RunFrames(13); // a little way back: quad-out leaves quickly
    // 40 frames are 0.667 s, so the way back is (0.667 - 0.45) / 0.45 ≈ 0.48 done. QuadOut makes
    // that about 0.73, which leaves the scale near 1.0134.
    const float expected = 1.05f - 0.05f * ApplyEase(Ease::QuadOut, (40.0f / 60.0f - 0.45f) / 0.45f);
    EXPECT_NEAR(t.GetLocalScale().x, expected, 1e-3f);
    RunFrames(14); // one full period of 0.9 s: back at the start
    EXPECT_NEAR(t.GetLocalScale().x, 1.0f, 1e-3f);
    // A ping-pong tween does not end after one period; it goes on until it is killed.
    EXPECT_TRUE(pulse.IsActive());
    pulse.Kill();
    EXPECT_FALSE(pulse.IsActive());
}

TEST_F(TweenTest, UnscaledTweensRunWhileTheGameIsPaused)
{
    world.SetTimeScale(0.0f);
    int scaled = 0;
    int unscaled = 0;
    Tween::DelayedCall(0.1f, [&] { ++scaled; });
    // The last argument makes the call follow real frame time, so it fires even with the time
    // scale at 0.
    Tween::DelayedCall(
        0.1f, [&] { ++unscaled; }, true);
    RunFrames(10);
    EXPECT_EQ(scaled, 0);
    EXPECT_EQ(unscaled, 1);
    world.SetTimeScale(1.0f);
    // The scaled call was held, not lost: its 0.1 s begin to count once the time scale is back at
    // 1.
    RunFrames(10);
    EXPECT_EQ(scaled, 1);
}

TEST_F(TweenTest, CompletionActionMayStartTheNextTween)
{
    float value = 0.0f;
    Tween::DoFloat(0.0f, 1.0f, 0.1f, [&](float v) { value = v; })
        .OnComplete([&] { Tween::DoFloat(1.0f, 3.0f, 0.1f, [&](float v) { value = v; }); });
    RunFrames(6);
    // The second tween was started from inside the first one's completion, while tweens were being
    // updated, and the first one's end value still stands.
    EXPECT_FLOAT_EQ(value, 1.0f);
    // One frame more than the 6 that 0.1 s needs, which leaves room for the second tween to begin
    // counting on the frame after it was started.
    RunFrames(7);
    EXPECT_FLOAT_EQ(value, 3.0f);
}

} // namespace
} // namespace gamekit

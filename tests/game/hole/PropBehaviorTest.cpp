#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "gamekit/audio/HapticController.h"
#include "gamekit/settings/Settings.h"
#include "tests/game/GameTestData.h"
#include "tests/game/hole/HoleFixture.h"

namespace game
{
namespace
{

class PropBehaviorTest : public testing::HoleFixture
{
protected:
    static bool CollidersEnabled(const PropBehavior& prop)
    {
        bool all = !prop.GetColliders().empty();
        for (const engine::Collider* collider : prop.GetColliders())
        {
            all = all && collider->IsEnabled();
        }
        return all;
    }
    static bool CollidersDisabled(const PropBehavior& prop)
    {
        for (const engine::Collider* collider : prop.GetColliders())
        {
            if (collider->IsEnabled())
            {
                return false;
            }
        }
        return true;
    }
    static bool Frozen(const PropBehavior& prop)
    {
        return !prop.IsActive() && prop.GetRigidbody()->IsKinematic() && CollidersDisabled(prop);
    }
};

// Radius 2.5 makes the reach limit 2.5² × 1.1 = 6.875 exactly, and 2.62202215² is exactly that in float.
constexpr float REACH_RADIUS = 2.5f;
constexpr float AT_LIMIT = 2.62202215f;

TEST_F(PropBehaviorTest, WakesOnlyWhenThePivotIsStrictlyInsideTheReachLimit)
{
    PlayerBehavior::SetRadius(REACH_RADIUS);
    ASSERT_EQ(AT_LIMIT * AT_LIMIT, PlayerBehavior::RadiusSqr * PropBehavior::REACH_FACTOR);
    const float justInside = std::nextafter(AT_LIMIT, 0.0f);
    const Prop crate = Crate();

    struct Case
    {
        glm::vec3 pivot;
        bool wakes;
    };
    // The hole is at the origin; the reach is measured in 3-D, so height counts as much as distance.
    const Case cases[] = {
        {{AT_LIMIT, 0.0f, 0.0f}, false},  {{0.0f, 0.0f, -AT_LIMIT}, false}, {{justInside, 0.0f, 0.0f}, true},
        {{0.0f, justInside, 0.0f}, true}, {{0.0f, AT_LIMIT, 0.0f}, false},  {{6.0f, 0.0f, 6.0f}, false},
    };
    std::vector<PropBehavior*> props;
    for (const Case& c : cases)
    {
        props.push_back(Spawn(crate, c.pivot));
    }
    RunFrames(2);
    for (std::size_t i = 0; i < props.size(); ++i)
    {
        const PropBehavior& prop = *props[i];
        EXPECT_EQ(prop.IsActive(), cases[i].wakes) << "case " << i;
        if (cases[i].wakes)
        {
            EXPECT_FALSE(prop.GetRigidbody()->IsKinematic()) << "case " << i;
            EXPECT_TRUE(CollidersEnabled(prop)) << "case " << i;
        }
        else
        {
            EXPECT_TRUE(Frozen(prop)) << "case " << i;
        }
    }
}

TEST_F(PropBehaviorTest, IsSwallowedOnlyOnceItsPivotIsBelowMinusThreeQuarters)
{
    // No physics: the props stay exactly where they are put.
    PlayerBehavior::SetRadius(2.0f);
    const Prop crate = Crate();
    std::vector<PropBehavior*> eaten;
    PropBehavior* atLimit = Spawn(crate, glm::vec3(0.0f, PropBehavior::SWALLOW_HEIGHT, 0.0f), &eaten);
    PropBehavior* below =
        Spawn(crate, glm::vec3(0.5f, std::nextafter(PropBehavior::SWALLOW_HEIGHT, -1.0f), 0.0f), &eaten);
    PropBehavior* deep = Spawn(crate, glm::vec3(-0.5f, -1.2f, 0.0f), &eaten);

    // The first frame wakes them all; the next one swallows the two below the line.
    RunFrames(1);
    EXPECT_TRUE(atLimit->IsActive() && below->IsActive() && deep->IsActive());
    EXPECT_TRUE(eaten.empty());
    RunFrames(1);
    EXPECT_EQ(eaten, (std::vector<PropBehavior*>{below, deep}));
    EXPECT_FALSE(atLimit->IsEaten());
    EXPECT_TRUE(below->IsEaten() && deep->IsEaten());
    EXPECT_TRUE(CollidersDisabled(*below));

    // Eaten props are reported once and fall on out of sight for a second, then hide with their
    // colliders ready.
    RunSeconds(0.9);
    EXPECT_EQ(eaten.size(), 2u);
    EXPECT_TRUE(below->GetSceneObject().IsActiveSelf());
    EXPECT_LT(deep->GetTransform().GetPosition().y, -4.0f);
    EXPECT_EQ(atLimit->GetTransform().GetPosition().y, PropBehavior::SWALLOW_HEIGHT);
    RunSeconds(0.2);
    EXPECT_FALSE(below->GetSceneObject().IsActiveSelf());
    EXPECT_FALSE(deep->GetSceneObject().IsActiveSelf());
    EXPECT_TRUE(atLimit->GetSceneObject().IsActiveSelf());
    for (const engine::Collider* collider : below->GetColliders())
    {
        EXPECT_TRUE(collider->IsEnabled());
    }
    EXPECT_EQ(eaten.size(), 2u);
}

TEST_F(PropBehaviorTest, NothingWakesOrIsSwallowedWhilePlayIsInactive)
{
    PlayerBehavior::SetRadius(2.0f);
    const Prop crate = Crate();
    std::vector<PropBehavior*> eaten;
    PropBehavior* falling = Spawn(crate, glm::vec3(0.0f, -0.2f, 0.0f), &eaten);
    RunFrames(1);
    ASSERT_TRUE(falling->IsActive());

    // Time runs out while the prop is falling: it is no longer tested.
    LevelContext::Edit().SetState(LevelState::Menu);
    PropBehavior* untouched = Spawn(crate, glm::vec3(0.5f, 0.0f, 0.0f), &eaten);
    falling->GetTransform().SetPosition(glm::vec3(0.0f, -3.0f, 0.0f));
    RunFrames(10);
    EXPECT_TRUE(eaten.empty());
    EXPECT_TRUE(Frozen(*untouched));

    // Revived: it is swallowed on the next frame of play, and the other one wakes.
    LevelContext::Edit().SetState(LevelState::Playing);
    RunFrames(1);
    EXPECT_EQ(eaten, std::vector<PropBehavior*>{falling});
    EXPECT_TRUE(untouched->IsActive());
}

TEST_F(PropBehaviorTest, PropsSwallowedTogetherArePaidEachButBuzzOnce)
{
    gamekit::Settings::SetBool(gamekit::SettingKey::Vibration, true);
    int buzzes = 0;
    engine::Subscription counting(gamekit::HapticController::OnVibrated(),
                                  [&](int ms)
                                  {
                                      EXPECT_EQ(ms, PropBehavior::FEEDBACK_VIBRATION_MS);
                                      ++buzzes;
                                  });
    PlayerBehavior::SetRadius(2.0f);
    const Prop crate = Crate();
    std::vector<PropBehavior*> eaten;
    Spawn(crate, glm::vec3(0.2f, -1.0f, 0.0f), &eaten);
    Spawn(crate, glm::vec3(-0.2f, -1.0f, 0.0f), &eaten);
    RunFrames(2);
    EXPECT_EQ(eaten.size(), 2u);
    EXPECT_EQ(buzzes, 1);

    // A swallow more than 0.02 s later buzzes again.
    Spawn(crate, glm::vec3(0.0f, -1.0f, 0.3f), &eaten);
    RunFrames(2);
    EXPECT_EQ(eaten.size(), 3u);
    EXPECT_EQ(buzzes, 2);
}

TEST_F(PropBehaviorTest, ResetPositionFreezesASwallowedPropInItsAuthoredPose)
{
    PlayerBehavior::SetRadius(2.0f);
    const Prop crate = Crate();
    std::vector<PropBehavior*> eaten;
    const glm::vec3 authored(0.0f, -1.0f, 0.5f);
    PropBehavior* prop = Spawn(crate, authored, &eaten);
    RunFrames(2);
    ASSERT_TRUE(prop->IsEaten());
    prop->GetTransform().SetPosition(glm::vec3(3.0f, -5.0f, 1.0f));

    // Put back before its hide delay ran out: the pending hide must not hide it any more.
    LevelContext::Edit().SetState(LevelState::Menu);
    prop->ResetPosition();
    EXPECT_TRUE(Frozen(*prop));
    EXPECT_FALSE(prop->IsEaten());
    EXPECT_EQ(prop->GetTransform().GetPosition(), authored);
    RunSeconds(1.5);
    EXPECT_TRUE(prop->GetSceneObject().IsActiveSelf());
}

TEST_F(PropBehaviorTest, ShrinkScalesTheLargestSideToOneUnit)
{
    const Prop plank = Crate(glm::vec3(4.0f, 0.5f, 1.0f));
    PropBehavior* prop = Spawn(plank, glm::vec3(8.0f, 0.0f, 8.0f));
    prop->Shrink();
    EXPECT_NEAR(prop->GetTransform().GetLocalScale().x, 0.25f, 1e-5f);
    EXPECT_NEAR(prop->meshRenderer->GetWorldBounds().Size().x, 1.0f, 1e-4f);
}

// With the ground and physics: a prop resting on the ground where the opening is not stays there, and
// falls in and is swallowed once the opening opens under it.
TEST_F(PropBehaviorTest, AWokenPropRestsOnTheGroundUntilTheOpeningIsUnderIt)
{
    EnablePhysics();
    BuildGround();
    // A wide crate over a small hole: woken, it lies across the opening.
    PlayerBehavior::SetRadius(0.5f);
    const Prop wide = Crate(glm::vec3(2.0f, 0.4f, 2.0f));
    std::vector<PropBehavior*> eaten;
    PropBehavior* prop = Spawn(wide, glm::vec3(0.0f), &eaten);
    RunSeconds(1.0);
    ASSERT_TRUE(prop->IsActive());
    EXPECT_TRUE(eaten.empty());
    EXPECT_NEAR(prop->GetTransform().GetPosition().y, 0.0f, 0.05f);

    // The hole grows wider than the crate: the ground under it opens and it falls in.
    PlayerBehavior::SetRadius(2.0f);
    RunSeconds(1.5);
    EXPECT_EQ(eaten, std::vector<PropBehavior*>{prop});
}

TEST_F(PropBehaviorTest, TheHoleSlidingUnderAPropSwallowsIt)
{
    EnablePhysics();
    BuildGround();
    const Prop crate = Crate();
    std::vector<PropBehavior*> eaten;
    PropBehavior* near = Spawn(crate, glm::vec3(4.0f, 0.0f, 0.0f), &eaten);
    PropBehavior* far = Spawn(crate, glm::vec3(-6.0f, 0.0f, 6.0f), &eaten);
    RunSeconds(0.5);
    EXPECT_TRUE(Frozen(*near));

    for (int frame = 0; frame < 60; ++frame)
    {
        PlaceHole(glm::vec3(4.0f * static_cast<float>(frame + 1) / 60.0f, 0.0f, 0.0f));
        RunFrames(1);
    }
    RunSeconds(1.0);
    EXPECT_EQ(eaten, std::vector<PropBehavior*>{near});
    EXPECT_TRUE(Frozen(*far));
    EXPECT_EQ(far->GetTransform().GetPosition(), glm::vec3(-6.0f, 0.0f, 6.0f));
}

// Every prop of the shipped catalogue, woken on open ground with nothing touching it, stays standing
// where it was: one resting on a round end (a capsule's cap) topples by itself, and a toppling tree or
// lamp post cartwheels out of the hole's reach.
TEST_F(PropBehaviorTest, EveryShippedPropStandsStillOnceWoken)
{
    EnablePhysics();
    BuildGround();
    const LevelDatabase database = test::ShippedLevels();
    ASSERT_FALSE(database.props.empty());
    for (const Prop& record : database.props)
    {
        // A hole as small as a point right under the pivot wakes the prop; then it goes far away.
        PlayerBehavior::SetRadius(0.01f);
        PlaceHole(glm::vec3(0.0f));
        PropBehavior* prop = Spawn(record, glm::vec3(0.0f));
        RunFrames(1);
        ASSERT_TRUE(prop->IsActive()) << record.name;
        PlaceHole(glm::vec3(9.0f, 0.0f, 9.0f));
        RunSeconds(10.0);
        const engine::Transform& transform = prop->GetTransform();
        const glm::vec3 position = transform.GetPosition();
        EXPECT_GT(transform.Up().y, std::cos(glm::radians(5.0f))) << record.name << " tipped over";
        EXPECT_LT(glm::length(glm::vec2(position.x, position.z)), 0.1f) << record.name << " moved";
        engine::SceneObject::Destroy(&prop->GetSceneObject());
        RunFrames(1);
    }
}

} // namespace
} // namespace game

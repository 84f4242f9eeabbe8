/*
 * Checks the animation state machine from outside: a controller parsed from JSON drives a root
 * object and two named children, and the tests read back transforms, an alpha value and the
 * current state. Time moves only when a test calls Advance or World::Tick, so each expected pose
 * can be worked out from the keys. Setting a trigger changes nothing by itself; the next advance
 * takes the transition. The last two tests do without the fixture and cover hashing, refused
 * controllers and the load cache.
 */
#include <gtest/gtest.h>

#include "base/FieldReader.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/AlphaTarget.h"
#include "engine/render/Animator.h"

namespace engine::test
{
namespace
{
// A customer: idle, happy (a hop, then idle again) and sad (sinks, fades out and stays).
constexpr const char* CUSTOMER = R"({"states": [
    {"name": "Idle", "length": 1, "loop": true,
     "tracks": [{"path": "Body", "property": "position", "keys": [[0, 0, 0, 0], [1, 0, 0, 0]]}]},
    {"name": "Happy", "length": 0.5, "next": "Idle",
     "tracks": [{"path": "Body", "property": "position", "keys": [[0, 0, 0, 0], [0.25, 0, 1, 0], [0.5, 0, 0, 0]]}]},
    {"name": "Sad", "length": 1,
     "tracks": [{"path": "Body", "property": "rotation", "keys": [[0, 0, 0, 0], [1, 30, 0, 0]]},
                {"path": "Bar", "property": "alpha", "keys": [[0, 1], [1, 0]]}]},
    {"name": "AlertAnimationOut", "length": 0.3,
     "tracks": [{"property": "scale", "keys": [[0, 1, 1, 1], [0.3, 0, 0, 0]]}]}],
  "transitions": [{"from": "Idle", "trigger": "HAPPY", "to": "Happy"},
                  {"from": "*", "trigger": "SAD", "to": "Sad"}]})";

// Receives the value of an alpha track through the AlphaTarget interface, so fading can be checked
// without a renderer.
struct FadeProbe : Component, AlphaTarget
{
    // Starts outside the 0..1 range of the alpha keys, so a probe that was never written to cannot
    // pass for one that was.
    float alpha = -1.0f;
    void SetAnimatedAlpha(float value) override { alpha = value; }
};

// Parses the controller above and reports a parse error as a test failure, but still returns,
// because EXPECT does not stop the test.
std::shared_ptr<const AnimatorController> Customer()
{
    const auto json = nlohmann::ordered_json::parse(CUSTOMER);
    base::FieldReader fields(json, "Animations/Customer");
    auto controller = AnimatorController::FromFields(fields);
    EXPECT_TRUE(fields.Ok()) << fields.Error();
    return controller;
}

class AnimatorTest : public ::testing::Test
{
protected:
    // The child names must match the track paths "Body" and "Bar". Both children and the probe
    // exist before the Animator is added, so its targets are there from the start.
    void SetUp() override
    {
        root = SceneObject::Create("Customer");
        body = SceneObject::Create("Body", root);
        bar = SceneObject::Create("Bar", root);
        probe = bar->AddComponent<FadeProbe>();
        animator = root->AddComponent<Animator>(Customer());
    }
    World world;
    SceneObject* root = nullptr;
    SceneObject* body = nullptr;
    SceneObject* bar = nullptr;
    FadeProbe* probe = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, HappyTriggerHopsAndReturnsToIdle)
{
    EXPECT_TRUE(animator->IsInState("Idle"));
    animator->SetTrigger(Animator::StringToHash("HAPPY"));
    // A step of zero length is enough to take the transition, and it leaves Happy at time 0 for
    // the sums below.
    animator->Advance(0.0f);
    EXPECT_TRUE(animator->IsInState("Happy"));
    EXPECT_FALSE(animator->IsTriggerSet(Animator::StringToHash("HAPPY")));
    animator->Advance(0.125f);
    EXPECT_NEAR(body->GetTransform().GetLocalPosition().y, 0.5f, 1e-5f); // halfway up, linear
    animator->Advance(0.125f);
    EXPECT_NEAR(body->GetTransform().GetLocalPosition().y, 1.0f, 1e-5f);
    // Happy has run 0.25 s; 0.3 more passes its length of 0.5, so "next" leads back to Idle, whose
    // keys hold the body at 0.
    animator->Advance(0.3f);
    EXPECT_TRUE(animator->IsInState("Idle"));
    EXPECT_NEAR(body->GetTransform().GetLocalPosition().y, 0.0f, 1e-5f);
}

TEST_F(AnimatorTest, SadFromAnyStateFadesTheBarAndHoldsItsLastPose)
{
    std::vector<std::string> entered;
    // Subscribed after the animator was set up, so the list begins with Happy and not with Idle.
    animator->stateEntered.Subscribe([&](const std::string& state) { entered.push_back(state); });
    animator->SetTrigger("HAPPY");
    animator->Advance(0.1f);
    animator->SetTrigger("SAD");
    // The step that takes the transition does not count towards Sad: alpha is still 1 here, not
    // 0.9, and the next 0.5 s bring it to exactly 0.5.
    animator->Advance(0.1f);
    EXPECT_TRUE(animator->IsInState("Sad"));
    EXPECT_FLOAT_EQ(probe->alpha, 1.0f);
    animator->Advance(0.5f);
    EXPECT_NEAR(probe->alpha, 0.5f, 1e-5f);
    // Far beyond the length of 1 s. Sad neither loops nor has a "next", so the last keys stay
    // applied: alpha 0 and 30 degrees.
    animator->Advance(5.0f);
    EXPECT_TRUE(animator->IsInState("Sad"));
    EXPECT_FLOAT_EQ(probe->alpha, 0.0f);
    EXPECT_NEAR(body->GetTransform().GetLocalEulerAngles().x, 30.0f, 1e-3f);
    EXPECT_EQ(entered, (std::vector<std::string>{"Happy", "Sad"}));
}

TEST_F(AnimatorTest, TriggerWithoutATransitionFromTheCurrentStateWaits)
{
    animator->SetTrigger("SAD");
    animator->Advance(0.0f);
    ASSERT_TRUE(animator->IsInState("Sad"));
    animator->SetTrigger("HAPPY"); // Happy is only reached from Idle
    animator->Advance(0.1f);
    EXPECT_TRUE(animator->IsInState("Sad"));
    EXPECT_TRUE(animator->IsTriggerSet(Animator::StringToHash("HAPPY")));
    // Play changes the state directly and leaves the waiting trigger set, so the next advance goes
    // from Idle to Happy without a new SetTrigger.
    ASSERT_TRUE(animator->Play("Idle"));
    animator->Advance(0.0f);
    EXPECT_TRUE(animator->IsInState("Happy"));
}

TEST_F(AnimatorTest, PlayJumpsToAnOutStateAndTheWorldDrivesIt)
{
    EXPECT_FALSE(animator->Play("Missing"));
    ASSERT_TRUE(animator->Play("AlertAnimationOut"));
    // Nobody calls Advance here: the world's tick moves the animator. Half of the 0.3 s gives a
    // scale of 0.5, and the tolerance of 0.1 admits times from 0.12 to 0.18 s. The track has no
    // path, so it acts on the root itself.
    world.Tick(0.15);
    EXPECT_NEAR(root->GetTransform().GetLocalScale().x, 0.5f, 0.1f);
    world.Tick(0.2);
    EXPECT_NEAR(root->GetTransform().GetLocalScale().x, 0.0f, 1e-5f);
}

TEST(AnimatorController, HashesAreStableAndBadControllersAreRefused)
{
    EXPECT_EQ(Animator::StringToHash("HAPPY"), Animator::StringToHash("HAPPY"));
    EXPECT_NE(Animator::StringToHash("HAPPY"), Animator::StringToHash("SAD"));
    struct Case
    {
        const char* json;
        const char* fragment;
    };
    // In order: no states, a "next" and a transition to states that do not exist, an unknown
    // property, keys that go back in time, a scale key with one value instead of three, and a
    // repeated state name.
    const Case cases[] = {
        {R"({"states": []})", "states"},
        {R"({"states": [{"name": "A", "next": "B"}]})", "B"},
        {R"({"states": [{"name": "A"}], "transitions": [{"trigger": "GO", "to": "C"}]})", "to"},
        {R"({"states": [{"name": "A", "tracks": [{"property": "colour", "keys": [[0, 1]]}]}]})", "property"},
        {R"({"states": [{"name": "A", "tracks": [{"property": "alpha", "keys": [[1, 1], [0, 0]]}]}]})", "keys"},
        {R"({"states": [{"name": "A", "tracks": [{"property": "scale", "keys": [[0, 1]]}]}]})", "keys"},
        {R"({"states": [{"name": "A"}, {"name": "A"}]})", "twice"},
    };
    for (const Case& c : cases)
    {
        const auto json = nlohmann::ordered_json::parse(c.json);
        base::FieldReader fields(json, "Animations/Bad");
        EXPECT_FALSE(AnimatorController::FromFields(fields)) << c.json;
        EXPECT_NE(fields.Error().find(c.fragment), std::string::npos) << fields.Error();
    }
}

TEST(AnimatorController, ALoadedControllerIsSharedUntilTheCacheIsCleared)
{
    // Holding this pointer keeps the first controller alive after the cache is cleared, so a newly
    // loaded one cannot get the same address and the last comparison is meaningful.
    const auto first = AnimatorController::Load("Templates/Finish/CustomerAnimator");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(AnimatorController::Load("Templates/Finish/CustomerAnimator"), first);
    AnimatorController::ClearCache();
    EXPECT_NE(AnimatorController::Load("Templates/Finish/CustomerAnimator"), first);
}

} // namespace
} // namespace engine::test

/*
 * Follows one finish customer through its life: splitting its parts into figure and cart, popping
 * in, receiving props, and ending happy or sad. Tests create the customer under a shared root,
 * call Spawn with the number of items it needs, and advance time before they look at the result.
 * Sending and landing are counted apart: AddItemToCart raises the filled amount at once, while the
 * real amount, the bar and the happy state wait for the prop to land.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/render/Animator.h"
#include "engine/ui/CanvasGroup.h"
#include "gamekit/audio/HapticController.h"
#include "game/hole/CustomerBehavior.h"
#include "tests/game/GameTestData.h"
#include "tests/game/hole/FinishFixture.h"

namespace game
{
namespace
{

class CustomerBehaviorTest : public testing::FinishFixture
{
protected:
    // Fills the fixture's scene and root, so a test can put a second customer beside the first
    // from the same record. The root stands away from the origin, which exposes a mix-up of local
    // and world positions.
    CustomerBehavior* MakeCustomer(engine::SceneObject* bars = nullptr)
    {
        scene = Scene(1);
        root = engine::SceneObject::Create("Finish");
        root->GetTransform().SetPosition(glm::vec3(3.0f, 0.0f, -20.0f));
        return CustomerBehavior::Create(scene.customers[0], *root, bars);
    }

    // Null until MakeCustomer has run. Destroying it takes the customer and its bar along.
    engine::SceneObject* root = nullptr;
};

TEST_F(CustomerBehaviorTest, TheCartKeepsItsFloorWallsAndWheelsAndTheFigureTheRest)
{
    const FinishTemplate test = Scene(1);
    const FinishCustomer& record = test.customers[0];
    std::vector<PrimitivePart> figure;
    std::vector<PrimitivePart> cart;
    CustomerBehavior::SplitParts(record, figure, cart);
    ASSERT_EQ(figure.size(), 1u);
    EXPECT_EQ(figure[0].shape, PrimitiveShape::Capsule);
    EXPECT_EQ(cart.size(), 2u);

    // The shipped customers: legs, body, arms, head, hair and face make the figure (the face moves with
    // the happy and sad animations); the cart beside it keeps its floor, four walls, handle and four wheels.
    const LevelDatabase levels = test::ShippedLevels();
    ASSERT_FALSE(levels.levels.empty());
    for (const FinishCustomer& customer : levels.levels[0].finishTemplate.customers)
    {
        // Emptied for each customer, so the counts belong to this one alone. For the cart they add
        // up as 1 floor + 4 walls + 1 handle + 4 wheels = 10.
        figure.clear();
        cart.clear();
        CustomerBehavior::SplitParts(customer, figure, cart);
        EXPECT_EQ(figure.size(), 10u);
        EXPECT_EQ(cart.size(), 10u);
    }
}

TEST_F(CustomerBehaviorTest, LandingPointsLieInsideTheTurnedCartAwayFromItsSides)
{
    CustomerBehavior* customer = MakeCustomer();
    customer->Spawn(3);
    // Even during the pop-in (scale 0 now) the points aim at the cart as it will stand.
    const engine::Transform& cart = customer->cartCollider->GetTransform();
    const glm::vec3 center = customer->cartCollider->GetCenter();
    // Half the box less the margin, in the cart's own space: the farthest a landing point may lie
    // from the centre on each axis.
    const glm::vec3 room = customer->cartCollider->GetSize() * 0.5f - glm::vec3(FinishCustomer::CART_MARGIN);
    // Lets the pop-in finish first, since a cart at scale 0 has no usable inverse for the
    // conversion below.
    RunSeconds(1.0);
    // The points are random, so many are drawn to give one outside the box a fair chance to turn
    // up.
    for (int i = 0; i < 200; ++i)
    {
        const glm::vec3 point = customer->GetRandomPosInCart();
        // Undoes the cart's position and turn, so the box can be checked axis by axis.
        const glm::vec3 local = cart.InverseTransformPoint(point) - center;
        EXPECT_LE(std::abs(local.x), room.x + 1e-4f);
        EXPECT_LE(std::abs(local.y), room.y + 1e-4f);
        EXPECT_LE(std::abs(local.z), room.z + 1e-4f);
    }
}

TEST_F(CustomerBehaviorTest, PopsInAndFadesTheBarIn)
{
    CustomerBehavior* customer = MakeCustomer();
    customer->Spawn(4);
    EXPECT_EQ(customer->GetTransform().GetLocalScale(), glm::vec3(0.0f));
    EXPECT_FLOAT_EQ(customer->fillbarFade->alpha, 0.0f);
    EXPECT_FLOAT_EQ(customer->Fill(), 0.0f);
    // The longest delay plus the whole pop, with a little to spare, so the result does not depend
    // on the delay this customer got.
    RunSeconds(CustomerBehavior::POP_DURATION + CustomerBehavior::POP_MAX_DELAY + 0.05);
    EXPECT_EQ(customer->GetTransform().GetLocalScale(), glm::vec3(1.0f));
    EXPECT_FLOAT_EQ(customer->fillbarFade->alpha, 1.0f);
    EXPECT_EQ(customer->RequiredItemsAmount(), 4);
    EXPECT_TRUE(customer->animator->IsInState("Idle"));
}

TEST_F(CustomerBehaviorTest, EachLandingFillsTheBarAndSoundsHigherThanTheLast)
{
    CustomerBehavior* customer = MakeCustomer();
    customer->Spawn(3);
    RunSeconds(0.7);
    std::vector<PropBehavior*> props = Props(3);
    std::vector<int> buzzes;
    // Declared after the vector it writes to by reference, and so destroyed before it.
    engine::Subscription watch(gamekit::HapticController::OnVibrated(), [&](int ms) { buzzes.push_back(ms); });

    // The return value tells whether this item completes the order: false for the first two of
    // three, true for the third.
    EXPECT_FALSE(customer->AddItemToCart(*props[0]));
    EXPECT_EQ(customer->FilledAmount(), 1);
    EXPECT_EQ(customer->RealFilledAmount(), 0);
    RunSeconds(CustomerBehavior::FLIGHT_DURATION + 0.15);
    EXPECT_EQ(customer->RealFilledAmount(), 1);
    // One landed prop of three required.
    EXPECT_NEAR(customer->Fill(), 1.0f / 3.0f, 1e-5f);
    EXPECT_FLOAT_EQ(customer->pitchMultiplier, 1.02f);
    // The prop came down inside the cart.
    const glm::vec3 local = customer->cartCollider->GetTransform().InverseTransformPoint(
                                props[0]->GetTransform().GetPosition()) -
                            customer->cartCollider->GetCenter();
    EXPECT_LE(std::abs(local.x), 0.6f + 1e-3f);

    EXPECT_FALSE(customer->AddItemToCart(*props[1]));
    EXPECT_TRUE(customer->AddItemToCart(*props[2]));
    // The order is complete but the last two props are still in the air; the customer turns happy
    // on landing.
    EXPECT_FALSE(customer->IsHappy());
    RunSeconds(CustomerBehavior::FLIGHT_DURATION + 0.15);
    EXPECT_TRUE(customer->IsHappy());
    EXPECT_FLOAT_EQ(customer->Fill(), 1.0f);
    // Two launches in the same frame sound once: the second falls inside the rate limit.
    EXPECT_FLOAT_EQ(customer->pitchMultiplier, 1.02f * 1.02f);
    // Three launches but two buzzes: one for the first prop and one for the pair sent together.
    EXPECT_EQ(buzzes, (std::vector<int>{10, 10}));
    RunSeconds(CustomerBehavior::BAR_FADE_OUT + 0.05);
    EXPECT_FLOAT_EQ(customer->fillbarFade->alpha, 0.0f);
}

TEST_F(CustomerBehaviorTest, HappyAndSadPlayTheirAnimations)
{
    CustomerBehavior* happy = MakeCustomer();
    CustomerBehavior* sad = CustomerBehavior::Create(scene.customers[0], *root, nullptr);
    happy->Spawn(1);
    sad->Spawn(1);
    RunSeconds(0.7);
    // ASSERT rather than EXPECT, because the marks are dereferenced further down.
    ASSERT_NE(happy->HappyMark(), nullptr);
    ASSERT_NE(sad->SadMark(), nullptr);
    EXPECT_FALSE(happy->HappyMark()->IsActiveSelf());
    happy->GetHappy();
    sad->GetSad();
    RunFrames(2);
    // Each shows its own mark, and only that one.
    EXPECT_TRUE(happy->HappyMark()->IsActiveSelf());
    EXPECT_FALSE(happy->SadMark()->IsActiveSelf());
    EXPECT_TRUE(sad->SadMark()->IsActiveSelf());
    EXPECT_FALSE(sad->HappyMark()->IsActiveSelf());
    EXPECT_TRUE(happy->animator->IsInState("Happy"));
    EXPECT_TRUE(sad->animator->IsInState("Sad"));
    RunSeconds(1.0);
    // The first reaction passes by itself into a second state, Cheer or Gloom, with no further
    // call.
    EXPECT_TRUE(happy->animator->IsInState("Cheer"));
    EXPECT_TRUE(sad->animator->IsInState("Gloom"));
    // Only the figure moves: the cart, with what lies in it, stays where it stands.
    engine::Transform* figure = sad->GetTransform().Find("Figure");
    ASSERT_NE(figure, nullptr);
    // The figure must be visibly tilted at this moment, whichever way it leans; without that the
    // still cart below would prove nothing.
    EXPECT_GT(std::abs(figure->GetLocalEulerAngles().x), 20.0f);
    EXPECT_EQ(sad->cartCollider->GetTransform().GetLocalPosition(), glm::vec3(0.0f));
    EXPECT_EQ(sad->cartCollider->GetTransform().GetLocalRotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

TEST_F(CustomerBehaviorTest, TheBarLivesInTheGivenLayerAndGoesWithTheCustomer)
{
    engine::SceneObject* layer = finishPage->BarLayer();
    CustomerBehavior* customer = MakeCustomer(layer);
    // The reference turns false when its object is destroyed, which a raw pointer could not show.
    engine::Ref<engine::SceneObject> bar(customer->FillBarObject());
    ASSERT_TRUE(bar);
    EXPECT_TRUE(bar->GetTransform().IsChildOf(layer->GetTransform()));
    engine::SceneObject::Destroy(root);
    // Runs a frame before the check, so the removal may be completed after the Destroy call.
    RunFrames(1);
    EXPECT_FALSE(bar);
}

} // namespace
} // namespace game

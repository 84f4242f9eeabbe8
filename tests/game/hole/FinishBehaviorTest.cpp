/*
 * Plays the finish scene from the first drop to the reward. The fixture's StartFinish sets up a
 * finish with a number of collected props out of the level's total; pressing the page then sends
 * props to the customers one after another, and releasing it pauses them. The index of the finish
 * counts the props sent, and the tests use it to stop at a precise moment. Once the props run out
 * the customers end happy or sad, and after a delay one reward follows: gems when everything was
 * swallowed, money otherwise.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/render/Animator.h"
#include "gamekit/currency/CurrenciesController.h"
#include "gamekit/ui/UIController.h"
#include "game/records/LevelContext.h"
#include "game/hole/CustomerBehavior.h"
#include "game/hole/FinishBehavior.h"
#include "game/hole/PropBehavior.h"
#include "engine/core/Mesh.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "tests/game/GameTestData.h"
#include "tests/game/hole/FinishFixture.h"

namespace game
{
namespace
{

class FinishBehaviorTest : public testing::FinishFixture
{
protected:
    // Lists the amounts in customer order, which is also the order in which the customers are
    // served.
    static std::vector<int32_t> Required(const FinishBehavior& finish)
    {
        std::vector<int32_t> amounts;
        for (const CustomerBehavior* customer : finish.customers)
        {
            amounts.push_back(customer->RequiredItemsAmount());
        }
        return amounts;
    }

    // Counts by IsSad alone; a customer still waiting is neither sad nor happy and is not counted.
    static int SadCount(const FinishBehavior& finish)
    {
        int sad = 0;
        for (const CustomerBehavior* customer : finish.customers)
        {
            sad += customer->IsSad() ? 1 : 0;
        }
        return sad;
    }
};

TEST_F(FinishBehaviorTest, SharesTheLevelsPropsInThirdsTheLastCustomerTakingTheRest)
{
    struct Case
    {
        int levelProps;
        int customers;
        std::vector<int32_t> required;
    };
    // The share is the total divided by 3, rounded down, whatever the number of customers; the
    // last one gets what remains. So 31 gives 10, 10 and 31 - 20 = 11, four customers for 12 props
    // leave 12 - 12 = 0 for the fourth, and a single customer takes all 10.
    const Case cases[] = {
        {10, 3, {3, 3, 4}}, {3, 3, {1, 1, 1}}, {31, 3, {10, 10, 11}}, {400, 3, {133, 133, 134}},
        {12, 4, {4, 4, 4, 0}}, {10, 1, {10}},
    };
    for (const Case& c : cases)
    {
        FinishBehavior* finish = StartFinish(0, c.levelProps, c.customers);
        EXPECT_EQ(Required(*finish), c.required) << c.levelProps << " props, " << c.customers << " customers";
        finish->HideAndDestroy();
        // Lets the old scene go before the next case starts its own.
        RunFrames(1);
    }
}

TEST_F(FinishBehaviorTest, ExtrasAndCustomersPopInToTheirAuthoredScale)
{
    FinishBehavior* finish = StartFinish(0, 10);
    ASSERT_EQ(finish->prop.size(), 1u);
    EXPECT_EQ(finish->prop[0]->GetLocalScale(), glm::vec3(0.0f)) << "hidden at the start of the pop";
    RunSeconds(0.7);
    // The stall was authored at 2, so a pop that always ended at 1 would fail here.
    EXPECT_EQ(finish->prop[0]->GetLocalScale(), glm::vec3(2.0f)) << "the stall is back at its authored size";
    for (const CustomerBehavior* customer : finish->customers)
        EXPECT_EQ(customer->GetTransform().GetLocalScale(), glm::vec3(1.0f));
}

TEST_F(FinishBehaviorTest, DropIntervalFollowsHowManyPropsWereCollected)
{
    // Both sides of each threshold: up to 19 props 0.1 s, from 20 to 49 0.06 s, from 50 on 0.03 s.
    EXPECT_FLOAT_EQ(FinishBehavior::SpawnIntervalFor(19), 0.1f);
    EXPECT_FLOAT_EQ(FinishBehavior::SpawnIntervalFor(20), 0.06f);
    EXPECT_FLOAT_EQ(FinishBehavior::SpawnIntervalFor(49), 0.06f);
    EXPECT_FLOAT_EQ(FinishBehavior::SpawnIntervalFor(50), 0.03f);

    // Measured on a fine clock: the drops of a held finish are that far apart.
    struct Case
    {
        int collected;
        double interval;
    };
    for (const Case& c : {Case{19, 0.1}, Case{20, 0.06}, Case{50, 0.03}})
    {
        // The level total stays at 60 while the collected number changes, so the interval is shown
        // to follow the collected props.
        FinishBehavior* finish = StartFinish(c.collected, 60);
        EXPECT_FLOAT_EQ(finish->spawnInterval, static_cast<float>(c.interval));
        finishPage->OnPointerDown();
        std::vector<double> dropTimes;
        int seen = 0;
        // At most 6000 ticks of a millisecond, six seconds; even at 0.1 s apart six drops need
        // well under one, so the limit is reached only when the drops stop.
        for (int frame = 0; frame < 6000 && seen < 6; ++frame)
        {
            world.Tick(0.001);
            // A rise of the index marks a drop. Two drops in one tick would record a single time
            // and leave fewer than six, which the size check reports.
            if (finish->index > seen)
            {
                seen = finish->index;
                dropTimes.push_back(engine::Time::GameTime());
            }
        }
        finishPage->OnPointerUp();
        ASSERT_EQ(dropTimes.size(), 6u) << c.collected;
        for (std::size_t i = 1; i < dropTimes.size(); ++i)
        {
            // Each drop is noticed on a whole tick of 0.001 s, so the measured gap may be off by a
            // tick at either end.
            EXPECT_NEAR(dropTimes[i] - dropTimes[i - 1], c.interval, 0.0021) << c.collected << " props, drop " << i;
        }
        finish->HideAndDestroy();
        RunFrames(1);
    }
}

TEST_F(FinishBehaviorTest, EverythingSwallowedMakesEveryCustomerHappyAndPaysThreeGems)
{
    // Money is waiting on purpose: a clean sweep must pay three gems and not these 40.
    gamekit::CurrenciesController::Set(gamekit::CurrencyType::TempMoney, 40);
    FinishBehavior* finish = StartFinish(10, 10);
    // Ten props at 0.1 s take about one second, so the hold outlasts them.
    Hold(1.5);
    EXPECT_EQ(finish->index, 10);
    EXPECT_FLOAT_EQ(finishPage->Progress(), 1.0f);
    RunSeconds(1.0);
    for (const CustomerBehavior* customer : finish->customers)
    {
        EXPECT_TRUE(customer->IsHappy());
        EXPECT_FALSE(customer->IsSad());
        EXPECT_EQ(customer->RealFilledAmount(), customer->RequiredItemsAmount());
        EXPECT_FLOAT_EQ(customer->Fill(), 1.0f);
        // Customers finish at different times, so some may already have moved on from Happy to
        // Cheer.
        EXPECT_TRUE(customer->animator->IsInState("Happy") || customer->animator->IsInState("Cheer"));
    }
    ASSERT_EQ(rewards.size(), 1u);
    EXPECT_EQ(rewards[0]["currency"], "Gems");
    EXPECT_EQ(rewards[0]["amount"], 3);
    EXPECT_TRUE(completePage->IsPageDisplayed());
    EXPECT_FALSE(finishPage->IsPageDisplayed());
}

// The largest shipped level delivered whole: every prop lies in its cart's load box (grown by 5 %), and no
// two props of a cart pass through each other.
TEST_F(FinishBehaviorTest, EveryPropOfTheLargestLevelLiesInItsCartsLoadBox)
{
    const LevelDatabase database = test::ShippedLevels();
    ASSERT_FALSE(database.levels.empty());
    // Points into the database, which therefore has to live as long as the test uses the level. On
    // a tie the first level stays chosen.
    const Level* largest = &database.levels.front();
    for (const Level& level : database.levels)
    {
        largest = level.props.size() > largest->props.size() ? &level : largest;
    }
    std::vector<PropBehavior*> props;
    for (const PropPlacement& placement : largest->props)
    {
        props.push_back(PropFactory::Create(database.GetProp(placement.propId), placement));
    }
    FinishBehavior* finish = FinishBehavior::Create(largest->finishTemplate, LevelContext::Get().SpawnPosition());
    finish->Spawn(props, static_cast<int32_t>(props.size()));
    gamekit::UIController::ShowPage(finishPage);
    // From 50 props on the drops are 0.03 s apart, so 0.04 s per prop plus a second leaves room:
    // 100 props are held for 5 s and need about 3.
    Hold(0.04 * static_cast<double>(props.size()) + 1.0);
    RunSeconds(1.0);
    ASSERT_EQ(finish->index, static_cast<int32_t>(props.size()));

    // Runs on across the customers. Props are sent in list order and fill one cart before the
    // next, so each customer owns the following stretch of the list, as long as its required
    // amount.
    std::size_t next = 0;
    for (const CustomerBehavior* customer : finish->customers)
    {
        // Brings the props into the cart's own space, where the load box is aligned with the axes
        // however the customer is turned.
        const glm::mat4 worldToCart = glm::inverse(customer->RestingCartToWorld());
        // The second value is the half size, as the collider stores the full one.
        const engine::Bounds box{customer->cartCollider->GetCenter(), customer->cartCollider->GetSize() * 0.5f * 1.05f};
        std::vector<engine::Bounds> inCart;
        for (int32_t k = 0; k < customer->RequiredItemsAmount(); ++k, ++next)
        {
            const PropBehavior& prop = *props[next];
            const engine::Bounds bounds = prop.meshRenderer->GetMesh()->GetBounds().Transformed(
                worldToCart * prop.GetTransform().GetLocalToWorldMatrix());
            EXPECT_TRUE(glm::all(glm::greaterThanEqual(bounds.Min(), box.Min())) &&
                        glm::all(glm::lessThanEqual(bounds.Max(), box.Max())))
                << prop.GetSceneObject().GetName() << " #" << next << " sticks out of its cart";
            inCart.push_back(bounds);
        }
        for (std::size_t a = 0; a < inCart.size(); ++a)
        {
            for (std::size_t b = a + 1; b < inCart.size(); ++b)
            {
                // The shared length on each axis, negative when the boxes are apart there. Two
                // props collide only if all three exceed 0.01: ranges 0 to 1 and 0.995 to 2 share
                // 0.005 and count as touching.
                const glm::vec3 overlap = glm::min(inCart[a].Max(), inCart[b].Max()) -
                                          glm::max(inCart[a].Min(), inCart[b].Min());
                EXPECT_FALSE(glm::all(glm::greaterThan(overlap, glm::vec3(0.01f))))
                    << "props " << a << " and " << b << " of a cart pass through each other";
            }
        }
    }
    // The required amounts must add up to the whole level, or some props would have gone
    // unchecked.
    EXPECT_EQ(next, props.size());
}

TEST_F(FinishBehaviorTest, TheLastCustomerTurnsHappyOnlyWhenItsLastPropLands)
{
    FinishBehavior* finish = StartFinish(10, 10);
    finishPage->OnPointerDown();
    // Stops in the frame that sends the tenth prop, while it is still on its way to the cart.
    while (finish->index < 10)
    {
        RunFrames(1);
    }
    finishPage->OnPointerUp();
    CustomerBehavior* last = finish->customers.back();
    EXPECT_FALSE(last->IsHappy());
    // Nobody may turn sad in the meantime: the last order is fully sent, just not landed.
    EXPECT_EQ(SadCount(*finish), 0);
    RunSeconds(CustomerBehavior::FLIGHT_DURATION + 0.05);
    EXPECT_TRUE(last->IsHappy());
    EXPECT_EQ(SadCount(*finish), 0);
}

TEST_F(FinishBehaviorTest, PropsLeftOverMakeTheWaitingCustomersSadAtOnceAndPayTheTempMoney)
{
    gamekit::CurrenciesController::Set(gamekit::CurrencyType::TempMoney, 17);
    // 10 props: the customers take 3, 3 and 4; five were swallowed, so the second gets only two.
    FinishBehavior* finish = StartFinish(5, 10);
    finishPage->OnPointerDown();
    while (finish->index < 5)
    {
        RunFrames(1);
    }
    finishPage->OnPointerUp();
    // Sad as soon as the last prop is sent, before it lands.
    EXPECT_EQ(finish->customerId, 1);
    // Two of its three props were sent, so it can no longer be served in full; the third customer
    // got none.
    EXPECT_TRUE(finish->customers[1]->IsSad());
    // Shows that the sadness came first: props counted as sent have not all landed yet.
    EXPECT_LT(finish->customers[1]->RealFilledAmount(), finish->customers[1]->FilledAmount());
    EXPECT_TRUE(finish->customers[2]->IsSad());
    EXPECT_FALSE(finish->customers[0]->IsSad());
    EXPECT_TRUE(rewards.empty());

    RunSeconds(FinishBehavior::REWARD_DELAY + 0.05);
    EXPECT_TRUE(finish->customers[0]->IsHappy());
    EXPECT_FALSE(finish->customers[1]->IsHappy());
    // Five props sent out of the level's ten.
    EXPECT_FLOAT_EQ(finishPage->Progress(), 0.5f);
    ASSERT_EQ(rewards.size(), 1u);
    EXPECT_EQ(rewards[0]["currency"], "Money");
    // The level was not cleared, so the collected TempMoney is shown as Money.
    EXPECT_EQ(rewards[0]["amount"], 17);
    EXPECT_TRUE(finish->customers[2]->animator->IsInState("Sad") || finish->customers[2]->animator->IsInState("Gloom"));
}

TEST_F(FinishBehaviorTest, NothingSwallowedTurnsEveryoneSadAfterASecondAndShowsOneMoneyASecondLater)
{
    gamekit::CurrenciesController::Set(gamekit::CurrencyType::TempMoney, 0);
    FinishBehavior* finish = StartFinish(0, 10);
    // With nothing to drop no press is needed; the finish ends by itself. The checks at 0.9 s and
    // 1.1 s enclose the moment when all three turn sad.
    RunSeconds(0.9);
    EXPECT_EQ(SadCount(*finish), 0);
    RunSeconds(0.2);
    EXPECT_EQ(SadCount(*finish), 3);
    EXPECT_TRUE(rewards.empty());
    RunSeconds(1.0);
    ASSERT_EQ(rewards.size(), 1u);
    EXPECT_EQ(rewards[0]["currency"], "Money");
    // TempMoney is 0 here, yet the reward never falls below one.
    EXPECT_EQ(rewards[0]["amount"], 1);
    EXPECT_EQ(completePage->GetRewardAmount(), 1);
}

TEST_F(FinishBehaviorTest, LettingGoPausesTheDropsAndPressingAgainResumesThem)
{
    FinishBehavior* finish = StartFinish(8, 12);
    Hold(0.35);
    const int32_t afterFirstHold = finish->index;
    // Eight collected props drop 0.1 s apart, so 0.35 s allows about four; the range leaves one
    // either way for when the first drop comes and how frames fall.
    EXPECT_GE(afterFirstHold, 3);
    EXPECT_LE(afterFirstHold, 5);
    RunSeconds(1.0);
    EXPECT_EQ(finish->index, afterFirstHold);
    EXPECT_FALSE(finish->IsFilling());
    // At most five props are left, half a second's worth, so this hold sends them all.
    Hold(2.0);
    EXPECT_EQ(finish->index, 8);
    // The bar counts the props sent against all the level's props: it ends below 1.
    EXPECT_FLOAT_EQ(finishPage->Progress(), 8.0f / 12.0f);
    RunSeconds(1.1);
    EXPECT_EQ(rewards.size(), 1u);
}

TEST_F(FinishBehaviorTest, DroppedPropsRiseOutOfTheHoleFrozenAndShrunk)
{
    FinishBehavior* finish = StartFinish(3, 9);
    PropBehavior* first = finish->collectedProp[0];
    // Switched off by hand, so that the check below proves the drop switches the object on again.
    first->GetSceneObject().SetActive(false);
    finishPage->OnPointerDown();
    RunFrames(1);
    finishPage->OnPointerUp();
    ASSERT_EQ(finish->index, 1);
    EXPECT_TRUE(first->GetSceneObject().IsActiveSelf());
    // Two different flags: the scene object is shown again, while the prop itself stays inactive
    // during its flight.
    EXPECT_FALSE(first->IsActive());
    const glm::vec3 hole = LevelContext::Get().SpawnPosition();
    // One frame into its flight it is still close to the point below the hole.
    EXPECT_LT(glm::distance(first->GetTransform().GetPosition(), hole - glm::vec3(0.0f, 2.0f, 0.0f)), 1.0f);
    // Shrunk to one unit at most, and on to its cell of the cart however it is turned.
    const float scale = first->GetTransform().GetLocalScale().x;
    // For a prop 0.6 wide, a scale of 1 / 0.6, about 1.67, makes it exactly one unit wide.
    EXPECT_LE(scale, 1.0f / 0.6f + 1e-3f);
    // 0.6 × √3, about 1.04, is the corner-to-corner length of a cube with side 0.6. Fitting that
    // diagonal into the filled part of a cell gives the smallest scale needed in any orientation.
    EXPECT_GE(scale, CustomerBehavior::CELL_FILL * finish->customers[0]->Load().Cell() / (0.6f * std::sqrt(3.0f)) - 1e-3f);
}

TEST_F(FinishBehaviorTest, HideAndDestroyRemovesTheSceneWithItsCustomersAndTheirBars)
{
    FinishBehavior* finish = StartFinish(2, 6);
    // These references turn false with their objects. The bar needs its own, because it hangs
    // under the page's layer and not under the finish, and would outlive it if nobody removed it.
    engine::Ref<engine::SceneObject> root(&finish->GetSceneObject());
    engine::Ref<engine::SceneObject> bar(finish->customers[0]->FillBarObject());
    ASSERT_TRUE(bar);
    EXPECT_TRUE(bar->GetTransform().IsChildOf(finishPage->BarLayer()->GetTransform()));
    finish->HideAndDestroy();
    RunFrames(1);
    EXPECT_FALSE(root);
    EXPECT_FALSE(bar);
    // The page has to drop its pointer too, or the press below would reach a destroyed finish.
    EXPECT_EQ(finishPage->GetFinish(), nullptr);
    // A press on the page after the scene is gone does nothing.
    finishPage->OnPointerDown();
    // Gives anything the press might have started the frames to show itself.
    RunFrames(2);
}

} // namespace
} // namespace game

/*
 * Checks the upgrade buttons of the main menu in a running session, tapping them by scene path as
 * a player would. Start brings the session up, sets the language, waits for the loading screen to
 * go and installs a quiet SDK simulation, so it must come before Button or Click. Each test then
 * sets the wallet or the upgrade level and compares the button's look, the level, the money and
 * the number of SDK requests.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "gamekit/currency/CurrenciesController.h"
#include "gamekit/settings/Settings.h"
#include "gamekit/ui/LoadingScreen.h"
#include "gamekit/ui/UIController.h"
#include "sdk/core/KV.h"
#include "game/meta/UIMainMenu.h"
#include "game/meta/HoleSizeUpgrade.h"
#include "game/meta/IncomeUpgrade.h"
#include "game/meta/UpgradeButtonBehaviour.h"
#include "game/meta/UpgradeFactory.h"
#include "tests/game/SessionFixture.h"

namespace game
{
namespace
{
using gamekit::CurrenciesController;
using gamekit::CurrencyType;

class UpgradeButtonBehaviourTest : public testing::SessionFixture
{
protected:
    void Start(bool chinese = false)
    {
        StartSession();
        gamekit::Settings::SetBool(gamekit::SettingKey::IsChinese, chinese);
        RunFrames(2);
        // Waits on the condition, for at most 3 s, instead of a fixed time; a loading screen that
        // never goes fails here and not in some later check.
        ASSERT_TRUE(RunUntil([] { return !gamekit::LoadingScreen::IsShown(); }, 3.0));
        simulation = UseQuietSdk();
        ASSERT_NE(simulation, nullptr);
        RunSeconds(0.6); // the buttons slide in
    }

    void TearDown() override
    {
        // The language is a setting outside the fixture, so it is put back for the tests that
        // follow a Chinese one.
        gamekit::Settings::SetBool(gamekit::SettingKey::IsChinese, false);
        SessionFixture::TearDown();
    }

    // Gives nullptr when the page, the object or the component is absent, so callers assert on the
    // result before using it.
    UpgradeButtonBehaviour* Button(const char* name) const
    {
        auto* menu = gamekit::UIController::GetPage<UIMainMenu>();
        engine::SceneObject* object = engine::SceneObject::Find(std::string(UIMainMenu::PATH) + "/Upgrades/" + name);
        return menu != nullptr && object != nullptr ? object->GetComponent<UpgradeButtonBehaviour>() : nullptr;
    }

    // True means that the tap was delivered, not that anything was bought: a maxed-out button
    // returns true as well.
    bool Click(const char* name)
    {
        return engine::UiSystem::Of(session->GetWorld()).Tap(std::string(UIMainMenu::PATH) + "/Upgrades/" + name);
    }

    KorvelSDK::KVDesktopSimulation* simulation = nullptr;

    static bool Active(UpgradeButtonBehaviour& button, const char* part)
    {
        engine::Transform* found = button.GetTransform().Find(part);
        // A part that does not exist counts as inactive.
        return found != nullptr && found->GetSceneObject().IsActiveSelf();
    }
};

TEST_F(UpgradeButtonBehaviourTest, AnExactWalletPaysAndAShortOnePlaysAVideoThatGrantsForFree)
{
    Start();
    UpgradeButtonBehaviour* button = Button("Income");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->TitleText(), "INCOME LVL. 1");
    // Read before the purchase, because the next stage and its price change with the level.
    const int price = UpgradeFactory::Income()->GetNextStage()->price;
    EXPECT_EQ(button->MultipliedPrice(), price);
    EXPECT_FALSE(button->IsAdVideo());
    EXPECT_FALSE(Active(*button, "Activation"));

    CurrenciesController::Set(CurrencyType::Money, price); // the button follows the wallet
    // IsAdVideo and the "Activation" part both switch from false to true when the wallet reaches
    // the price; equality is enough.
    EXPECT_TRUE(button->IsAdVideo());
    EXPECT_TRUE(Active(*button, "Activation"));
    ASSERT_TRUE(Click("Income"));
    EXPECT_EQ(CurrenciesController::Get(CurrencyType::Money), 0);
    EXPECT_EQ(UpgradeFactory::Income()->GetUpgradeLevel(), 1);
    EXPECT_EQ(button->TitleText(), "INCOME LVL. 2");

    // Not affordable: a video, granted when watched, and nothing is charged.
    const std::size_t requests = Count("sdk");
    ASSERT_TRUE(Click("Income"));
    EXPECT_EQ(Count("sdk"), requests + 1);
    EXPECT_EQ(UpgradeFactory::Income()->GetUpgradeLevel(), 1);
    // The level is still 1 straight after the tap; the grant arrives only when the simulated video
    // is answered within this time.
    RunSeconds(0.7);
    EXPECT_EQ(UpgradeFactory::Income()->GetUpgradeLevel(), 2);
    EXPECT_EQ(CurrenciesController::Get(CurrencyType::Money), 0);

    // A failed video grants nothing.
    ASSERT_NE(simulation, nullptr);
    simulation->SetRewardOutcome(KorvelSDK::KVDesktopSimulation::RewardOutcome::Failure);
    ASSERT_TRUE(Click("Income"));
    RunSeconds(0.7);
    EXPECT_EQ(UpgradeFactory::Income()->GetUpgradeLevel(), 2);
}

TEST_F(UpgradeButtonBehaviourTest, AMaxedOutUpgradeShowsItsMaximumAndIgnoresClicks)
{
    Start();
    HoleSizeUpgrade& hole = *UpgradeFactory::HoleSize();
    hole.TestMaxUpgrade();
    UpgradeButtonBehaviour* button = Button("HoleSize");
    ASSERT_NE(button, nullptr);
    // No frame runs between the change of level and these checks, so the button has to react to
    // the change itself.
    EXPECT_TRUE(Active(*button, "Max"));
    EXPECT_FALSE(Active(*button, "Price"));
    EXPECT_EQ(button->GetSceneObject().GetComponent<engine::UiImage>()->color, button->backgroundMaxColor);
    // Levels count from 0 but titles from 1, so the last level, GetStageCount() - 1, reads as
    // GetStageCount().
    EXPECT_EQ(button->TitleText(), "SIZE LVL. " + std::to_string(hole.GetStageCount()));
    const std::size_t requests = Count("sdk");
    // With plenty of money a refusal can only come from the maximum, and the request count shows
    // that no video stands in for payment.
    CurrenciesController::Set(CurrencyType::Money, 100000);
    ASSERT_TRUE(Click("HoleSize"));
    EXPECT_EQ(hole.GetUpgradeLevel(), hole.GetStageCount() - 1);
    EXPECT_EQ(CurrenciesController::Get(CurrencyType::Money), 100000);
    EXPECT_EQ(Count("sdk"), requests);

    // After a reset the ladder shows again.
    hole.ResetUpgrade();
    EXPECT_FALSE(Active(*button, "Max"));
    EXPECT_EQ(button->GetSceneObject().GetComponent<engine::UiImage>()->color, button->backgroundDefaultColor);
}

TEST_F(UpgradeButtonBehaviourTest, ChinesePlayersSeeTheChineseNameAndFormat)
{
    Start(true);
    UpgradeButtonBehaviour* button = Button("HoleSize");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->TitleText(), "尺寸 等级. 1");
}

TEST(UpgradeButtonBehaviour, PricesGoThroughAFloatRoundedToEven)
{
    EXPECT_EQ(UpgradeButtonBehaviour::MultipliedPriceOf(12), 12);
    // 16777217 is 2^24 + 1, halfway between the floats 16777216 and 16777218; the tie goes to the
    // even significand, the lower one.
    EXPECT_EQ(UpgradeButtonBehaviour::MultipliedPriceOf(16777217), 16777216); // beyond a float's integers
    EXPECT_EQ(UpgradeButtonBehaviour::MultipliedPriceOf(0), 0);
}
} // namespace
} // namespace game

/*
 * Runs a real game session up to the level-complete page and checks what that page pays, says and
 * shows. Complete() is the shared path: it starts the session, waits out the loading screen, eats
 * three props, fails the attempt and holds the finish until the level state is Complete. The tests
 * then work on the returned page, either by tapping its parts by path or by setting a reward on it
 * directly. Captions are read from the labels in the scene, in English and in Chinese.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiImage.h"
#include "gamekit/settings/Settings.h"
#include "gamekit/currency/CurrenciesController.h"
#include "gamekit/currency/Currency.h"
#include "gamekit/ui/LoadingScreen.h"
#include "gamekit/ui/UIController.h"
#include "game/flow/LevelBehavior.h"
#include "game/flow/LevelController.h"
#include "game/hole/PropBehavior.h"
#include "game/meta/LevelCompletePage.h"
#include "game/hole/UIFinish.h"
#include "tests/game/SessionFixture.h"

namespace game
{
namespace
{
using gamekit::CurrenciesController;
using gamekit::CurrencyType;

class LevelCompletePageTest : public testing::SessionFixture
{
protected:
    // Plays level 0 to its level-complete page: three props swallowed, the attempt lost, the finish held.
    LevelCompletePage* Complete()
    {
        // The checks in this helper are EXPECT, since gtest's ASSERT macros need a function
        // returning void. A failed step therefore runs on, and the callers test the returned page
        // for null.
        StartSession();
        EXPECT_TRUE(RunUntil([] { return !gamekit::LoadingScreen::IsShown(); }, 3.0));
        // A touch without direction: the hold and the release each get a frame of their own, so
        // both are seen by the running game.
        session->GetInput().HoldJoystick(glm::vec2(0.0f));
        RunFrames(1);
        session->GetInput().ReleaseJoystick();
        RunFrames(1);
        for (std::size_t i = 0; i < 3; ++i)
        {
            // Eating is reported straight to the level without moving the hole over the prop, so
            // the helper hides the prop itself.
            PropBehavior* prop = LevelController::LevelBehavior->prop[i];
            LevelController::LevelBehavior->OnPropEaten(*prop);
            prop->GetSceneObject().SetActive(false);
        }
        LevelController::ReviveFailed();
        EXPECT_TRUE(RunUntil([] { return gamekit::UIController::IsPageDisplayed<UIFinish>(); }, 5.0));
        // The press stays down while frames run, and is let go only once the state is Complete.
        session->GetInput().Press(UIFinish::PATH);
        EXPECT_TRUE(RunUntil([] { return LevelController::State() == LevelState::Complete; }, 5.0));
        session->GetInput().Unpress();
        return gamekit::UIController::GetPage<LevelCompletePage>();
    }

    bool Tap(const std::string& part)
    {
        return session->GetInput().Tap(std::string(UILevelCompleteBase::PATH) + "/" + part);
    }
};

TEST_F(LevelCompletePageTest, TheTripledRewardIsPaidAtTheClaimAndTheIconsOnlyFollow)
{
    LevelCompletePage* page = Complete();
    ASSERT_NE(page, nullptr);
    RunSeconds(0.4);
    // Read before the tap on MultiplyButton, so this is the single reward: with 12 earned, the
    // claim must add 36.
    const int earned = page->GetRewardAmount();
    ASSERT_GT(earned, 0);
    EXPECT_EQ(page->GetRewardCurrency(), game::CurrencyType::Money);
    auto* icon = engine::SceneObject::Find(std::string(UILevelCompleteBase::PATH) + "/Reward/Icon")->GetComponent<engine::UiImage>();
    EXPECT_EQ(icon->GetSprite(), CurrenciesController::GetCurrency(CurrencyType::Money).GetIcon());
    EXPECT_TRUE(page->IsOfferPulsing());

    ASSERT_TRUE(Tap("MultiplyButton"));
    RunSeconds(0.7);
    EXPECT_TRUE(page->IsMultiplied());
    EXPECT_FALSE(page->IsOfferPulsing());

    // Taken after the multiply tap, so the difference checked below is what the claim alone adds.
    const int before = CurrenciesController::Get(CurrencyType::Money);
    ASSERT_TRUE(Tap("ClaimButton"));
    // Paid the moment of the claim, not when the icons arrive.
    EXPECT_EQ(CurrenciesController::Get(CurrencyType::Money), before + 3 * earned);
    engine::SceneObject* counter = engine::SceneObject::Find(LevelCompletePage::MONEY_COUNTER);
    ASSERT_NE(counter, nullptr);
    RunFrames(1);
    int flying = 0;
    // Active children are counted as icons in flight, so the total matches only while the counter
    // has no other active child.
    for (const engine::Transform* child : counter->GetTransform().GetChildren())
    {
        flying += child->GetSceneObject().IsActiveSelf() ? 1 : 0;
    }
    EXPECT_EQ(flying, LevelCompletePage::CLAIM_ICONS);
    // Time for the icons to land: the balance must not move again, or the reward would be paid
    // twice.
    RunSeconds(2.0);
    EXPECT_EQ(CurrenciesController::Get(CurrencyType::Money), before + 3 * earned);
    EXPECT_EQ(Count("claimed"), 1u);
}

// What the page says and shows, by path.
std::string Caption(const std::string& part)
{
    // A missing object gives a text that no caption equals, so the check fails readably instead of
    // reading through null. An object that is found must carry a Label.
    engine::SceneObject* object = engine::SceneObject::Find(std::string(UILevelCompleteBase::PATH) + "/" + part);
    return object != nullptr ? object->GetComponent<engine::Label>()->GetText() : std::string("(missing)");
}

TEST_F(LevelCompletePageTest, ALostAttemptReadsAsLostAndAWonOneAsWonInBothLanguages)
{
    LevelCompletePage* page = Complete();
    ASSERT_NE(page, nullptr);
    RunSeconds(0.4);
    ASSERT_FALSE(page->IsWon());
    EXPECT_EQ(Caption("Title"), "OUT OF TIME");
    EXPECT_EQ(Caption("ClaimButton/Text"), "TRY AGAIN");
    EXPECT_EQ(Caption("Reward/Currency"), "COINS");
    auto* picture =
        engine::SceneObject::Find(std::string(UILevelCompleteBase::PATH) + "/Picture")->GetComponent<engine::UiImage>();
    EXPECT_EQ(picture->GetSprite()->GetTexture(), engine::Sprite::Load(LevelCompletePage::LOST_PICTURE)->GetTexture());

    // The open page follows a change of language at once, and keeps the outcome.
    gamekit::Settings::SetBool(gamekit::SettingKey::IsChinese, true);
    RunFrames(1);
    EXPECT_EQ(Caption("Title"), "时间到了");
    EXPECT_EQ(Caption("ClaimButton/Text"), "再试一次");

    // The same open page now becomes a won one. The language is still Chinese, so the won captions
    // are checked in Chinese first and in English after the switch back.
    page->SetReward(game::CurrencyType::Gems, 3);
    page->PlayShowAnimation();
    EXPECT_TRUE(page->IsWon());
    EXPECT_EQ(Caption("Title"), "关卡完成");
    EXPECT_EQ(Caption("ClaimButton/Text"), "下一关");
    EXPECT_EQ(Caption("Reward/Currency"), "宝石");
    EXPECT_EQ(picture->GetSprite()->GetTexture(), engine::Sprite::Load(LevelCompletePage::WON_PICTURE)->GetTexture());
    gamekit::Settings::SetBool(gamekit::SettingKey::IsChinese, false);
    RunFrames(1);
    EXPECT_EQ(Caption("Title"), "LEVEL COMPLETE");
    EXPECT_EQ(Caption("Reward/Currency"), "GEMS");
}

TEST_F(LevelCompletePageTest, TheCurrencyWordFollowsTheAmountShown)
{
    LevelCompletePage* page = Complete();
    ASSERT_NE(page, nullptr);
    struct Case
    {
        game::CurrencyType currency;
        int amount;
        const char* english;
        const char* chinese;
    };
    // Only an amount of 1 takes the singular in English: 0 and 2 both read COINS. The Chinese word
    // stays the same for each amount.
    for (const Case& c : {Case{game::CurrencyType::Money, 1, "COIN", "金币"}, Case{game::CurrencyType::Money, 2, "COINS", "金币"},
                          Case{game::CurrencyType::Money, 0, "COINS", "金币"}, Case{game::CurrencyType::Gems, 1, "GEM", "宝石"},
                          Case{game::CurrencyType::Gems, 3, "GEMS", "宝石"}})
    {
        SCOPED_TRACE(c.amount);
        page->SetReward(c.currency, c.amount);
        EXPECT_EQ(Caption("Reward/Amount"), std::to_string(c.amount));
        EXPECT_EQ(Caption("Reward/Currency"), c.english);
        // No frame runs between the switch and the check, so the caption must already be right
        // without one.
        gamekit::Settings::SetBool(gamekit::SettingKey::IsChinese, true);
        EXPECT_EQ(Caption("Reward/Currency"), c.chinese);
        gamekit::Settings::SetBool(gamekit::SettingKey::IsChinese, false);
    }
}

} // namespace
} // namespace game

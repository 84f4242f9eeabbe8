/*
 * Follows the money counter through a running session: it climbs gradually to a larger amount and
 * falls at once to a smaller one. The figure is the Money currency plus the TempMoney earned in
 * the attempt, so the test changes those and reads the label or the page some frames later.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/ui/Label.h"
#include "gamekit/currency/CurrenciesController.h"
#include "gamekit/ui/LoadingScreen.h"
#include "gamekit/ui/UIController.h"
#include "game/flow/LevelBehavior.h"
#include "game/flow/LevelController.h"
#include "game/flow/UIPersistent.h"
#include "game/hole/PropBehavior.h"
#include "tests/game/SessionFixture.h"

namespace game
{
namespace
{
using gamekit::CurrenciesController;
using gamekit::CurrencyType;

class UIPersistentTest : public testing::SessionFixture
{
protected:
    static std::string MoneyText()
    {
        return engine::SceneObject::Find("Canvas/Persistent/Money/Text")->GetComponent<engine::Label>()->GetText();
    }
};

TEST_F(UIPersistentTest, TheMoneyCounterCountsUpWithWhatTheAttemptEarnsAndDropsAtAPurchase)
{
    StartSession();
    ASSERT_TRUE(RunUntil([] { return !gamekit::LoadingScreen::IsShown(); }, 3.0));
    CurrenciesController::Set(CurrencyType::Money, 40);
    // One full roll, so the later climb starts from a settled 40.
    RunSeconds(UIPersistent::ROLL_SECONDS);
    EXPECT_EQ(MoneyText(), "40");
    ASSERT_NO_FATAL_FAILURE(StartPlaying());

    for (std::size_t i = 0; i < 6; ++i)
        Swallow(i);
    const int earned = CurrenciesController::Get(CurrencyType::TempMoney);
    // Leaves room for an amount strictly between 40 and 40 + earned, which the checks after one
    // frame need.
    ASSERT_GT(earned, 2);
    // It rolls: after one frame it shows more than before and less than the new amount ...
    RunFrames(1);
    const UIPersistent* bar = gamekit::UIController::GetPage<UIPersistent>();
    ASSERT_NE(bar, nullptr);
    EXPECT_GT(bar->GetShownMoney(), 40);
    EXPECT_LT(bar->GetShownMoney(), 40 + earned);
    // ... and reaches it within the roll's time.
    RunSeconds(UIPersistent::ROLL_SECONDS);
    EXPECT_EQ(MoneyText(), std::to_string(40 + earned));

    // Money spent shows at once.
    CurrenciesController::Add(CurrencyType::Money, -30);
    // 40 + earned - 30 is 10 + earned, and a single frame has to be enough to show it.
    RunFrames(1);
    EXPECT_EQ(MoneyText(), std::to_string(10 + earned));
}

} // namespace
} // namespace game

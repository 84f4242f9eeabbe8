/*
 * Plays the store through a running session using taps alone, from the main menu into the store
 * and back. One long test carries a single Gem balance through its steps: 40 added, 30 spent on a
 * skin, then the reward of a video on top. Each step relies on the one before, so their order
 * matters. The waits between taps let page changes and the video finish before the results are
 * read.
 */
#include <string>

#include <gtest/gtest.h>

#include "gamekit/currency/CurrenciesController.h"
#include "gamekit/ui/LoadingScreen.h"
#include "gamekit/ui/UIController.h"
#include "game/meta/UIMainMenu.h"
#include "game/meta/StoreController.h"
#include "game/meta/UIStorePage.h"
#include "tests/game/SessionFixture.h"

namespace game
{
namespace
{
using gamekit::CurrenciesController;
using gamekit::CurrencyType;

class StoreSessionTest : public testing::SessionFixture
{
protected:
    bool Tap(const std::string& path) { return session->GetInput().Tap(path); }

    // Counts the logged sdk entries of one kind since the session began, so a test compares two
    // readings instead of expecting a fixed total.
    std::size_t RequestsOf(const std::string& request) const
    {
        std::size_t count = 0;
        for (const auto& entry : session->GetEventLog()->EntriesOf("sdk"))
        {
            count += entry["request"] == request ? 1 : 0;
        }
        return count;
    }
};

TEST_F(StoreSessionTest, TheStoreIsPlayedByTaps)
{
    StartSession();
    ASSERT_TRUE(RunUntil([] { return !gamekit::LoadingScreen::IsShown(); }, 3.0));
    // Past the start-up's own delayed banner.
    RunSeconds(3.0);
    CurrenciesController::Add(CurrencyType::Gems, 40);

    ASSERT_TRUE(Tap("Canvas/MainMenu/StoreButton"));
    RunSeconds(0.8);
    ASSERT_TRUE(gamekit::UIController::IsPageDisplayed<UIStorePage>());
    EXPECT_FALSE(gamekit::UIController::IsPageDisplayed<UIMainMenu>());
    // The pointer is used again after the store has closed, so the page object has to outlive its
    // display.
    UIStorePage* page = gamekit::UIController::GetPage<UIStorePage>();
    EXPECT_EQ(page->CoinsText(), "40");

    // A tile bought with Gems is worn at once.
    ASSERT_TRUE(Tap(std::string(UIStorePage::PATH) + "/Panel/Products/Content/skin_ocean"));
    RunFrames(2);
    // The skin costs 30 of the 40 Gems.
    EXPECT_EQ(CurrenciesController::Get(CurrencyType::Gems), 10);
    EXPECT_EQ(StoreController::GetSelectedProductData(TabType::Skins)->uniqueId, "skin_ocean");
    EXPECT_EQ(page->CoinsText(), "10");

    // The second tab previews in 3-D.
    ASSERT_TRUE(Tap(std::string(UIStorePage::PATH) + "/Panel/Tabs/Tab1"));
    RunFrames(2);
    EXPECT_EQ(StoreController::SelectedTabData()->name, "Pro");
    EXPECT_NE(page->Preview3D(), nullptr);

    // Gems for a video: paid when the video has been watched.
    ASSERT_TRUE(Tap(std::string(UIStorePage::PATH) + "/Panel/CoinsForAds"));
    RunSeconds(0.7);
    EXPECT_EQ(CurrenciesController::Get(CurrencyType::Gems), 10 + StoreController::CoinsForAdsAmount());

    // Read just before closing, so the differences below belong to the close button: one
    // interstitial and one banner.
    const std::size_t interstitials = RequestsOf("interstitial");
    const std::size_t banners = RequestsOf("banner");
    ASSERT_TRUE(Tap(std::string(UIStorePage::PATH) + "/Panel/CloseButton"));
    RunSeconds(1.0);
    EXPECT_FALSE(gamekit::UIController::IsPageDisplayed<UIStorePage>());
    EXPECT_TRUE(gamekit::UIController::IsPageDisplayed<UIMainMenu>());
    // Closing the store must also drop the 3-D preview that the second tab opened.
    EXPECT_EQ(page->Preview3D(), nullptr);
    EXPECT_EQ(RequestsOf("interstitial"), interstitials + 1);
    EXPECT_EQ(RequestsOf("banner"), banners + 1);
}

} // namespace
} // namespace game

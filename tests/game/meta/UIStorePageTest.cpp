/*
 * Drives the shipped store page inside a small scene and checks what it shows. Start turns
 * hand-made JSON into a StoreDatabase, hands it to StoreController, instantiates the page template
 * under a canvas and initialises the UI; it has to run before Open, ShowTab or Tile, which need
 * the store it sets up. Tests then act through StoreController, the page's buttons or its tiles
 * and read texts and flags back. AdsManager videos are answered at once by a handler, while the
 * coin button waits for a simulated SDK and needs time to pass. TearDown clears the static state.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/Log.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/UiRect.h"
#include "gamekit/settings/Settings.h"
#include "gamekit/ads/AdsManager.h"
#include "gamekit/currency/CurrenciesController.h"
#include "gamekit/pool/PoolManager.h"
#include "gamekit/ui/UIController.h"
#include "engine/core/Time.h"
#include "sdk/core/KV.h"
#include "sdk/core/KVSDKManager.h"
#include "sdk/platform/KVDesktopSimulation.h"
#include "game/flow/GameComponents.h"
#include "game/meta/StoreController.h"
#include "game/meta/StorePreview3D.h"
#include "game/meta/UIStoreItem.h"
#include "game/meta/UIStoreItemsGrid.h"
#include "game/meta/UIStorePage.h"
#include "game/meta/UIStoreTab.h"
#include "tests/game/GameFixture.h"

namespace game
{
namespace
{
using gamekit::CurrenciesController;
using gamekit::CurrencyType;

// Shared by all test products, so they differ only in id, number, tab, purchase type and cost.
base::Json Skin()
{
    return base::Json{{"holeGradient", base::Json::array({base::Json{{"time", 0.0}, {"color", {0.1, 0.1, 0.1, 1.0}}},
                                              base::Json{{"time", 1.0}, {"color", {0.5, 0.5, 0.5, 1.0}}}})},
                {"rimColor", {1.0, 1.0, 1.0, 1.0}},
                {"rimWidth", 0.1},
                {"energyColor", {1.0, 0.8, 0.2, 1.0}}};
}

// The id doubles as the name, so a tile can be found both by its scene path (".../Content/a3") and
// with Tile("a3"). For a "RewardedVideo" product the cost is a number of videos, not Gems: 3 is
// shown as "0/3".
base::Json Product(const std::string& id, int number, int tab, const std::string& purchase, int cost)
{
    return base::Json{{"uniqueId", id},     {"id", number},    {"tabId", tab},         {"isDummy", false},
                {"name", id},         {"skinObject", Skin()}, {"purchaseType", purchase},
                {"currency", "Gems"}, {"cost", cost}};
}

// Every tab has the type "Skins", so products of different tabs share the one selection that
// GetSelectedProductData(TabType::Skins) reports.
base::Json Tab(const std::string& name, bool live)
{
    base::Json tab{{"uniqueId", name},
             {"name", name},
             {"nameCn", name + " cn"},
             {"type", "Skins"},
             {"previewType", live ? "Preview_3D" : "Preview_2D"},
             {"backgroundColor", {0.2, 0.3, 0.6, 1.0}},
             {"productBackgroundColor", {0.3, 0.4, 0.7, 1.0}}};
    if (live)
    {
        // Only a 3-D tab names a stage; a 2-D tab leaves the key out instead of holding an empty
        // one.
        tab["previewStageObject"] = "Templates/Store/PreviewStage";
    }
    return tab;
}

class UIStorePageTest : public testing::GameFixture
{
protected:
    void TearDown() override
    {
        // The handler captures this fixture but is held by static state, so it is dropped before
        // the fixture goes away. The base fixture is torn down last, after everything Start added.
        gamekit::AdsManager::SetRewardedVideoHandler(nullptr);
        KorvelSDK::KV::Shutdown();
        StoreController::Release();
        gamekit::PoolManager::DestroyAllPools();
        GameFixture::TearDown();
    }

    // A store of `tabs` tabs (the first with `firstTabProducts` currency products, the second a 3-D tab
    // with a 3-video product and a currency product, the third empty) drawn by the shipped store page.
    void Start(int tabs = 2, int firstTabProducts = 6)
    {
        RegisterGameComponents();
        base::Json products = base::Json::array();
        for (int i = 0; i < firstTabProducts; ++i)
        {
            // The price is ten times the index, so a0 is free and a2 costs 20; the buying test
            // relies on both.
            products.push_back(Product(std::string("a").append(std::to_string(i)), i, 0, "InGameCurrency", i == 0 ? 0 : 10 * i));
        }
        // Numbers from 100 up stay clear of the first tab's indices as long as that tab has at
        // most 100 products.
        products.push_back(Product("video", 100, 1, "RewardedVideo", 3));
        products.push_back(Product("gold", 101, 1, "InGameCurrency", 40));
        base::Json tabList = base::Json::array({Tab("Noob", false), Tab("Pro", true)});
        // Two tabs are the minimum whatever the argument; a larger one adds exactly one more, with
        // a single product in it.
        if (tabs > 2)
        {
            tabList.push_back(Tab("Extra", false));
            products.push_back(Product("extra", 200, 2, "InGameCurrency", 5));
        }
        auto loaded = StoreDatabase::FromJson(base::Json{{"tabs", tabList}, {"products", products}, {"coinsForAdsAmount", 15}},
                                              "test store");
        // The value is dereferenced and moved out next, so the result is checked first and a
        // failure prints the loader's own message.
        ASSERT_TRUE(loaded.Ok()) << loaded.error;
        StoreController::SetDatabase(std::make_shared<const StoreDatabase>(std::move(*loaded.value)));

        engine::SceneObject::Create("Script Holder")->AddComponent<CurrenciesController>()->Init();
        engine::SceneObject* canvas = engine::SceneObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        auto* ui = canvas->AddComponent<gamekit::UIController>();
        auto prefab = engine::Resources::LoadTemplate("Templates/UI/Store");
        ASSERT_NE(prefab, nullptr);
        page = prefab->Instantiate(canvas)->GetComponent<UIStorePage>();
        ASSERT_NE(page, nullptr);
        engine::Resources::LoadTemplate("Templates/UI/CurrencyCloud")->Instantiate(canvas);
        ui->Init();
        ui->InitPages();
        StoreController::Init();
        // The flag is read on each request, not when the handler is installed, so a test may
        // change it after Start. The callback runs before the request returns, which is why a
        // tile's video needs one frame and no Answer.
        gamekit::AdsManager::SetRewardedVideoHandler([this](std::function<void()> ok, std::function<void()> fail) {
            (videosWatch ? ok : fail)();
        });
        // The video button asks the SDK itself: a desktop simulation answers, pumped by Answer.
        sdk = engine::SceneObject::Create("KorvelSDK")->AddComponent<KorvelSDK::KVDesktopSimulation>();
        KorvelSDK::KVSDKManager::Instance().SetSDK(sdk);
    }

    // Lets the simulated SDK answer what is due.
    void Answer()
    {
        // The extra 0.05 s puts the answer inside the run instead of right on its end.
        RunSeconds(KorvelSDK::KVDesktopSimulation::REWARD_DELAY + 0.05);
    }

    void Open()
    {
        // Simulated time follows the call so that checks see the page after it has opened, not in
        // the frame that asked for it.
        StoreController::OpenStore();
        RunSeconds(0.7);
    }

    void ShowTab(int index)
    {
        // The index goes through GetTab: 1 is the 3-D tab that holds "video" and "gold".
        StoreController::OnTabClicked(StoreController::GetTab(index));
        RunFrames(1);
    }

    // Searches the tiles now in the grid and returns nullptr when the product is not among them;
    // tiles without data are skipped before the id is read. Tests look a tile up again after each
    // click instead of keeping the pointer, so they do not depend on a tile surviving a redraw.
    UIStoreItem* Tile(const std::string& id) const
    {
        for (UIStoreItem* item : page->Grid()->Items())
        {
            if (item->Data() != nullptr && item->Data()->uniqueId == id)
            {
                return item;
            }
        }
        return nullptr;
    }

    int ActiveTabs() const
    {
        int active = 0;
        for (const UIStoreTab* tab : page->Tabs())
        {
            // The page keeps its tab widgets whether used or not, so the active flag decides, not
            // the size of the list.
            active += tab->GetSceneObject().IsActiveSelf() ? 1 : 0;
        }
        return active;
    }

    // Null until Start has instantiated the template; the fixture only points at the component and
    // never deletes it.
    UIStorePage* page = nullptr;
    // Steers the AdsManager handler only. Videos asked for by the coin button follow the reward
    // outcome set on sdk.
    bool videosWatch = true;
    KorvelSDK::KVDesktopSimulation* sdk = nullptr;
};

// Six is the largest count that fits without scrolling; the next test adds one product and crosses
// the limit.
TEST_F(UIStorePageTest, SixProductsShowNoScrollbar)
{
    Start(2, 6);
    Open();
    EXPECT_EQ(page->Grid()->Items().size(), 6u);
    EXPECT_FALSE(page->IsScrollEnabled());
    EXPECT_FALSE(engine::SceneObject::Find("Canvas/Store/Panel/Products/Scrollbar")->IsActiveSelf());
    // The tiles are named after their products, in product order.
    EXPECT_NE(engine::SceneObject::Find("Canvas/Store/Panel/Products/Content/a3"), nullptr);
}

TEST_F(UIStorePageTest, SevenProductsScroll)
{
    Start(2, 7);
    Open();
    EXPECT_EQ(page->Grid()->Items().size(), 7u);
    EXPECT_TRUE(page->IsScrollEnabled());
    EXPECT_TRUE(engine::SceneObject::Find("Canvas/Store/Panel/Products/Scrollbar")->IsActiveSelf());
    // The grid is as tall as (n / 3) × 40 + ((n div 3) × 280 + 280).
    EXPECT_FLOAT_EQ(UIStoreItemsGrid::HeightFor(7), 7.0f / 3.0f * 40.0f + 840.0f);
    // A full last row still adds the extra 280: 3 × 40 + 3 × 280 + 280 = 1240. Above, 7 uses the
    // real quotient in the first term (93.33) and the whole one in the second (560 + 280 = 840).
    EXPECT_FLOAT_EQ(UIStoreItemsGrid::HeightFor(9), 1240.0f);
}

TEST_F(UIStorePageTest, MoreTabsThanWidgetsIsLoggedAndShowsWhatFits)
{
    // Capturing begins before Start, so a message logged while the page is being set up is caught
    // as well as one from opening it.
    base::LogCapture log;
    Start(3);
    Open();
    EXPECT_EQ(ActiveTabs(), 2);
    bool reported = false;
    for (const std::string& line : log.Lines())
    {
        // Once true the flag stays true, and a substring search lets the line carry other text
        // around the message.
        reported = reported || line.find("[Store Module] Not enough tabs in store page ui") != std::string::npos;
    }
    EXPECT_TRUE(reported);
}

TEST_F(UIStorePageTest, AWatchedVideoMovesTheTileFromOneToTwoOfThreeWithoutUnlocking)
{
    Start();
    Open();
    ShowTab(1);
    ASSERT_NE(Tile("video"), nullptr);
    EXPECT_EQ(Tile("video")->PriceText(), "0/3");
    Tile("video")->OnButtonClicked();
    RunFrames(1);
    EXPECT_EQ(Tile("video")->PriceText(), "1/3");
    Tile("video")->OnButtonClicked();
    RunFrames(1);
    EXPECT_EQ(Tile("video")->PriceText(), "2/3");
    EXPECT_FALSE(StoreController::IsUnlocked(*Tile("video")->Data()));
    Tile("video")->OnButtonClicked();
    RunFrames(1);
    EXPECT_TRUE(StoreController::IsUnlocked(*Tile("video")->Data()));
    // The third video selects the product as well as unlocking it; no further click is needed.
    EXPECT_EQ(page->SelectedProductData()->uniqueId, "video");
}

TEST_F(UIStorePageTest, TheBalanceFollowsGemsOnlyWhileTheStoreIsShown)
{
    Start();
    Open();
    CurrenciesController::Add(CurrencyType::Gems, 42);
    EXPECT_EQ(page->CoinsText(), "42");
    page->CloseButton();
    RunSeconds(1.0);
    EXPECT_FALSE(page->IsPageDisplayed());
    CurrenciesController::Add(CurrencyType::Gems, 8);
    // The wallet now holds 42 + 8 = 50, so an unchanged 42 proves that the hidden page no longer
    // follows it.
    EXPECT_EQ(page->CoinsText(), "42");
}

TEST_F(UIStorePageTest, ClosingReleasesTheRenderTargetAndALateRedrawDoesNotRebuildIt)
{
    Start();
    Open();
    ShowTab(1);
    StorePreview3D* preview = page->Preview3D();
    ASSERT_NE(preview, nullptr);
    // A weak pointer watches the texture without keeping it alive; a shared one held here would
    // stop it from ever expiring after the close.
    std::weak_ptr<engine::RenderTexture> target = preview->Texture();
    ASSERT_FALSE(target.expired());
    EXPECT_EQ(engine::SceneObject::Find("Canvas/Store/Panel/Preview/Live")->GetComponent<engine::RawImage>()->GetTexture(),
              target.lock());
    ASSERT_NE(preview->SpawnedObject(), nullptr);
    EXPECT_EQ(preview->SpawnedObject()->GetLayer(), StorePreview3D::PREVIEW_LAYER);

    // Recording starts once the store is open, so the list holds only what closing asks for. The
    // comparison below is exact: it fixes the order, interstitial before banner, and allows no
    // third request.
    std::vector<std::string> asked;
    engine::Subscription watch(KorvelSDK::KVSDKManager::Instance().requestMade,
                               [&](const std::string& request, const std::string&) { asked.push_back(request); });
    page->CloseButton();
    RunSeconds(1.0);
    EXPECT_TRUE(target.expired());
    EXPECT_EQ(page->Preview3D(), nullptr);
    EXPECT_EQ(asked, (std::vector<std::string>{"interstitial", "banner"}));

    // A video that answers now (a purchase made before closing) asks the page to redraw: it stays empty.
    page->InitStoreUI();
    RunFrames(1);
    EXPECT_EQ(page->Preview3D(), nullptr);
    EXPECT_EQ(engine::SceneObject::Find("Canvas/Store/Panel/Preview/Live")->GetComponent<engine::RawImage>()->GetTexture(),
              nullptr);
}

TEST_F(UIStorePageTest, TheVideoButtonPaysAtOnceAndEveryWatchedVideoPays)
{
    Start();
    Open();
    page->GetCoinsForAdsButton();
    page->GetCoinsForAdsButton(); // a second press while the video plays asks for nothing more
    // Two presses, one pending answer: the page waits for the first video before it accepts
    // another request.
    EXPECT_EQ(sdk->PendingAnswers(), 1u);
    Answer();
    // Paid the moment the video is watched, before a single icon has landed.
    EXPECT_EQ(CurrenciesController::Get(CurrencyType::Gems), 15);
    EXPECT_EQ(page->CoinsText(), "15");
    RunSeconds(0.3);
    // A second video while the first burst still flies: its burst takes the icons back, but both pay.
    page->GetCoinsForAdsButton();
    Answer();
    EXPECT_EQ(CurrenciesController::Get(CurrencyType::Gems), 30);
    // Long enough for the flying icons to land. The balance staying at 30 shows that landing pays
    // nothing on top of the 15 per video already credited.
    RunSeconds(2.0);
    EXPECT_EQ(CurrenciesController::Get(CurrencyType::Gems), 30);
    EXPECT_EQ(page->CoinsText(), "30");

    sdk->SetRewardOutcome(KorvelSDK::KVDesktopSimulation::RewardOutcome::Failure);
    page->GetCoinsForAdsButton();
    Answer();
    EXPECT_EQ(CurrenciesController::Get(CurrencyType::Gems), 30);
    // A failure must end the waiting state too, or the presses that follow would be ignored.
    EXPECT_FALSE(page->IsWaitingForVideo());

    // A video that answers after the store closed still pays, and leaves the hidden page alone.
    sdk->SetRewardOutcome(KorvelSDK::KVDesktopSimulation::RewardOutcome::Success);
    page->GetCoinsForAdsButton();
    page->CloseButton();
    Answer();
    EXPECT_EQ(CurrenciesController::Get(CurrencyType::Gems), 45);
}

TEST_F(UIStorePageTest, TilesBuySelectAndShowWhatCanBePaid)
{
    Start();
    Open();
    ASSERT_NE(Tile("a0"), nullptr);
    EXPECT_TRUE(Tile("a0")->IsSelected());
    // The worn product has nothing left to click, while a2 below is refused for lack of Gems.
    EXPECT_FALSE(Tile("a0")->IsClickable());
    EXPECT_EQ(Tile("a0")->PriceText(), "");
    EXPECT_EQ(Tile("a2")->PriceText(), "20");
    EXPECT_FALSE(Tile("a2")->IsClickable()); // 0 Gems
    EXPECT_TRUE(Tile("a0")->IsShownOwned());
    EXPECT_FALSE(Tile("a2")->IsShownOwned()); // locked: a lock and its price instead
    // The lock is drawn over the picture in either language (the Chinese pictures carry none).
    for (bool chinese : {false, true})
    {
        gamekit::Settings::SetBool(gamekit::SettingKey::IsChinese, chinese);
        // The redraw after the setting changes makes the tiles take up the new language before
        // they are checked.
        page->InitStoreUI();
        EXPECT_TRUE(Tile("a2")->IsShownLocked()) << (chinese ? "in Chinese" : "in English");
        EXPECT_FALSE(Tile("a0")->IsShownLocked());
    }
    gamekit::Settings::SetBool(gamekit::SettingKey::IsChinese, false);
    page->InitStoreUI();

    CurrenciesController::Add(CurrencyType::Gems, 25);
    page->UpdateCurrentPage(true);
    EXPECT_TRUE(Tile("a2")->IsClickable());
    Tile("a2")->OnButtonClicked();
    RunFrames(1);
    // 25 Gems less the price of 20.
    EXPECT_EQ(CurrenciesController::Get(CurrencyType::Gems), 5);
    EXPECT_TRUE(Tile("a2")->IsSelected());
    EXPECT_TRUE(Tile("a2")->IsShownOwned());
    EXPECT_FALSE(Tile("a2")->IsShownLocked());
    EXPECT_EQ(Tile("a2")->PriceText(), "");
    EXPECT_FALSE(Tile("a0")->IsSelected());
    EXPECT_TRUE(Tile("a0")->IsClickable()); // owned: a click wears it again
    // Of the six products on this tab a0 and a2 are owned, which leaves a1, a3, a4 and a5.
    EXPECT_EQ(page->LockedPageProducts().size(), 4u);
    Tile("a0")->OnButtonClicked();
    RunFrames(1);
    EXPECT_EQ(StoreController::GetSelectedProductData(TabType::Skins)->uniqueId, "a0");
}

} // namespace
} // namespace game

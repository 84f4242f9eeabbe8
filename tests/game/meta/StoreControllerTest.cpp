/*
 * Checks the store's rules for owning, buying and selecting products against a small database
 * built in memory. Skin, Product and Tab make the JSON, SetUp parses it once per test, and Start
 * launches the store on it with a fake rewarded video. Calling Start again within a test acts as a
 * restart: the store is released and set up anew, while the save data and the fixture's video
 * counter carry over. The store is reached through static calls, so TearDown has to release it
 * before the next test.
 */
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "base/Files.h"
#include "gamekit/ads/AdsManager.h"
#include "gamekit/currency/CurrenciesController.h"
#include "gamekit/save/SimpleStringSave.h"
#include "game/meta/StoreController.h"
#include "game/meta/StoreItemSave.h"
#include "tests/game/GameFixture.h"

namespace game
{
namespace
{
// The gradient has a single key at time 0, so the hole gets one flat grey given by the shade.
base::Json Skin(float shade)
{
    return base::Json{{"holeGradient", base::Json::array({base::Json{{"time", 0.0}, {"color", {shade, shade, shade, 1.0}}}})},
                {"rimColor", {1.0, 1.0, 1.0, 1.0}},
                {"rimWidth", 0.1},
                {"energyColor", {1.0, 0.8, 0.2, 1.0}}};
}

// The cost is read according to the purchase type: an amount of Gems for InGameCurrency, a number
// of videos for RewardedVideo. The id also serves as the name.
base::Json Product(const std::string& id, int number, int tab, const std::string& purchase, int cost, bool dummy = false)
{
    base::Json product{{"uniqueId", id},       {"id", number},        {"tabId", tab},
                 {"isDummy", dummy},     {"name", id},          {"purchaseType", purchase},
                 {"currency", "Gems"},   {"cost", cost}};
    if (!dummy)
    {
        // The shade follows the number, which gives each skin its own grey: product 3 gets 0.3. A
        // dummy product carries no skin at all.
        product["skinObject"] = Skin(0.1f * static_cast<float>(number));
    }
    return product;
}

// Both tabs made here have the type Skins, so they share one selection: choosing a product on the
// second tab replaces the one worn from the first.
base::Json Tab(const std::string& id)
{
    return base::Json{{"uniqueId", id},
                {"name", id},
                {"nameCn", id},
                {"type", "Skins"},
                {"previewType", "Preview_2D"},
                {"backgroundColor", {0.2, 0.3, 0.6, 1.0}},
                {"productBackgroundColor", {0.3, 0.4, 0.7, 1.0}}};
}

class StoreControllerTest : public testing::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        // One product for each case: classic is the free default, ocean costs 30 Gems, gift is a
        // video product that needs no video, star needs three videos, and soon is a dummy.
        const base::Json document{{"tabs", base::Json::array({Tab("tab_a"), Tab("tab_b")})},
                            {"products", base::Json::array({Product("classic", 0, 0, "InGameCurrency", 0),
                                                      Product("ocean", 1, 0, "InGameCurrency", 30),
                                                      Product("gift", 2, 1, "RewardedVideo", 0),
                                                      Product("star", 3, 1, "RewardedVideo", 3),
                                                      Product("soon", 4, 1, "InGameCurrency", 5, true)})},
                            {"coinsForAdsAmount", 25}};
        auto loaded = StoreDatabase::FromJson(document, "test store");
        ASSERT_TRUE(loaded.Ok()) << loaded.error;
        database = std::make_shared<const StoreDatabase>(std::move(*loaded.value));
        holder = world.CreateObject("Script Holder");
        holder->AddComponent<gamekit::CurrenciesController>()->Init();
    }

    void TearDown() override
    {
        // The handler captures this fixture, so it must be gone before the fixture is destroyed.
        gamekit::AdsManager::SetRewardedVideoHandler(nullptr);
        StoreController::Release();
        GameFixture::TearDown();
    }

    // Starts the store as the game does, with a video that answers at once as told.
    void Start()
    {
        // Released first so that a second Start in the same test begins afresh. The database and
        // the video handler are in place before Init runs.
        StoreController::Release();
        StoreController::SetDatabase(database);
        // videoWatched is read when a video is requested, so a test can change the outcome between
        // two purchases without starting the store again.
        gamekit::AdsManager::SetRewardedVideoHandler([this](std::function<void()> onSuccess, std::function<void()> onFailure) {
            ++videos;
            if (videoWatched)
                onSuccess();
            else
                onFailure();
        });
        StoreController::Init();
    }

    // The id must exist in the database, as the result is dereferenced unchecked. The reference
    // points into the database the fixture holds.
    const ProductData& Find(const char* id) const { return *database->FindProduct(id); }

    std::shared_ptr<const StoreDatabase> database;
    engine::SceneObject* holder = nullptr;
    int videos = 0;
    bool videoWatched = true;
};

TEST_F(StoreControllerTest, AFirstStartOwnsAndWearsTheDefaultProductWithoutWritingTheSelection)
{
    Start();
    const ProductData* selected = StoreController::GetSelectedProductData(TabType::Skins);
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(selected->uniqueId, "classic");
    // Addresses are compared: the store must hand out the skin inside the shared database, not a
    // copy of it.
    EXPECT_EQ(StoreController::GetSelectedSkinObject(TabType::Skins), &*Find("classic").skinObject);
    EXPECT_TRUE(StoreController::IsUnlocked(Find("classic")));
    EXPECT_FALSE(StoreController::IsUnlocked(Find("ocean")));
    EXPECT_TRUE(StoreController::IsUnlocked(Find("gift"))); // free, though a video product
    EXPECT_EQ(gamekit::SaveController::GetSaveObject<gamekit::SimpleStringSave>("Store Type: Skins").value, "");
    // Placeholders are listed too: gift, star and soon make three.
    EXPECT_EQ(StoreController::GetProducts(StoreController::GetTab(1)).size(), 3u);
    EXPECT_EQ(StoreController::CoinsForAdsAmount(), 25);
    EXPECT_EQ(StoreController::SelectedTabData(), &database->tabs[0]);
}

TEST_F(StoreControllerTest, AVideoProductUnlocksOnItsLastVideoAndIsSelectedOnlyWhenAsked)
{
    // The pass without selection comes first. A star selected in the first pass would be kept in
    // the save and still be worn in the second.
    for (const bool select : {false, true})
    {
        // The record is reset for each pass, then set to 2 of the 3 videos, so one more successful
        // video unlocks the product.
        gamekit::SaveController::GetSaveObject<StoreItemSave>("Store Product:star") = StoreItemSave();
        gamekit::SaveController::GetSaveObject<StoreItemSave>("Store Product:star").rewardedVideoWatchedAmount = 2;
        Start();
        videoWatched = false;
        EXPECT_FALSE(StoreController::BuyProduct(Find("star"), select, false)); // a failed video changes nothing
        EXPECT_EQ(StoreController::RewardedVideoWatchedAmount(Find("star")), 2);
        videoWatched = true;
        EXPECT_FALSE(StoreController::BuyProduct(Find("star"), select, false)); // answers later, not here
        EXPECT_TRUE(StoreController::IsUnlocked(Find("star")));
        EXPECT_EQ(StoreController::RewardedVideoWatchedAmount(Find("star")), 3);
        EXPECT_EQ(StoreController::GetSelectedProductData(TabType::Skins)->uniqueId, select ? "star" : "classic");
    }
    // Two passes with one failed and one watched video each: failed requests count as well.
    EXPECT_EQ(videos, 4);
}

TEST_F(StoreControllerTest, CurrencyPurchasesPayOnceAndAreSavedAtOnce)
{
    Start();
    std::vector<std::string> worn;
    const auto id = StoreController::OnProductSelected().Subscribe(
        [&](TabType, const ProductData& product) { worn.push_back(product.uniqueId); });
    // One Gem short of the price of 30. The next Gem makes the balance exactly enough, and the
    // purchase leaves 0.
    gamekit::CurrenciesController::Set(gamekit::CurrencyType::Gems, 29);
    EXPECT_FALSE(StoreController::BuyProduct(Find("ocean"), true, false));
    EXPECT_EQ(gamekit::CurrenciesController::Get(gamekit::CurrencyType::Gems), 29);
    gamekit::CurrenciesController::Add(gamekit::CurrencyType::Gems, 1);
    EXPECT_TRUE(StoreController::BuyProduct(Find("ocean"), true, false));
    EXPECT_EQ(gamekit::CurrenciesController::Get(gamekit::CurrencyType::Gems), 0);
    // Owned now: buying again only selects it, and costs nothing.
    EXPECT_TRUE(StoreController::BuyProduct(Find("ocean"), false, false));
    // The first entry comes from the purchase with selection, the second from buying the owned
    // product again, which selects it even though the flag is false.
    EXPECT_EQ(worn, (std::vector<std::string>{"ocean", "ocean"}));
    EXPECT_FALSE(StoreController::SelectProduct(Find("star")));
    EXPECT_FALSE(StoreController::BuyProduct(Find("soon"), true, false)); // a placeholder is never sold

    // Written without waiting for a frame: the purchase survives a crash right after it.
    const auto text = base::Files::ReadText(gamekit::SaveController::GetFilePath());
    ASSERT_TRUE(text.has_value());
    EXPECT_NE(text->find("Store Product:ocean"), std::string::npos);
    // With its opening quote this cannot match inside the product's key, so it looks for the id
    // stored as a value of its own, the saved selection.
    EXPECT_NE(text->find("\"ocean\""), std::string::npos);
    // The handler writes to a local list, so it must not outlive this test.
    StoreController::OnProductSelected().Unsubscribe(id);
}

TEST_F(StoreControllerTest, TheSelectionSurvivesARestartAndAnUnknownOneFallsBack)
{
    Start();
    // Gift succeeds at once, unlike star, because its cost of 0 already makes it owned.
    ASSERT_TRUE(StoreController::BuyProduct(Find("gift"), true, false));
    ASSERT_TRUE(gamekit::SaveController::Save());
    // The save is written, dropped and set up again, so the selection found afterwards has been
    // through it. The currencies are initialised again before the store starts.
    gamekit::SaveController::Release();
    gamekit::SaveController::Init(true);
    holder->GetComponent<gamekit::CurrenciesController>()->Init();
    Start();
    EXPECT_EQ(StoreController::GetSelectedProductData(TabType::Skins)->uniqueId, "gift");

    // An id that the database does not contain: the store must return to the default product
    // instead of selecting nothing.
    gamekit::SaveController::GetSaveObject<gamekit::SimpleStringSave>("Store Type: Skins").value = "removed_skin";
    Start();
    EXPECT_EQ(StoreController::GetSelectedProductData(TabType::Skins)->uniqueId, "classic");
}

TEST_F(StoreControllerTest, TheRandomLockedProductIsNeverOwnedNorAPlaceholder)
{
    Start();
    // The pick is random, so it is drawn repeatedly. Classic and gift are owned and soon is a
    // dummy, which leaves ocean and star.
    for (int i = 0; i < 20; ++i)
    {
        const ProductData* product = StoreController::GetRandomLockedProduct();
        ASSERT_NE(product, nullptr);
        EXPECT_TRUE(product->uniqueId == "ocean" || product->uniqueId == "star") << product->uniqueId;
    }
    // With the last argument true a single call is enough, even for star, which otherwise takes
    // three videos. Nothing is left to draw afterwards, and the result is null.
    StoreController::BuyProduct(Find("ocean"), false, true);
    StoreController::BuyProduct(Find("star"), false, true);
    EXPECT_EQ(StoreController::GetRandomLockedProduct(), nullptr);
}
} // namespace
} // namespace game

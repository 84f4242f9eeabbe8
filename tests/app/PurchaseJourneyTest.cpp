#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "framework/core/FrameworkConfig.h"
#include "framework/core/http/HttpManager.h"
#include "game/session/GameSession.h"
#include "sdk/core/KVSDKManager.h"
#include "sdk/core/config/KVEditorConfig.h"
#include "sdk/online/RankManager.h"
#include "tests/game/TestFolder.h"
#include "tests/server/ServerProcess.h"
#include "tests/server/StoredValue.h"

namespace game
{
namespace
{
using KorvelSDK::KVSDKManager;
using KorvelSDK::KVEditorConfig;
using korvel::server::testing::ServerProcess;
using korvel::server::testing::StoredValue;
namespace DataStruct = KorvelSDK::DataStruct;

constexpr int REMOVE_ADS = 1001;
constexpr int GEM_PACK = 1002;

/// Purchases, replenishments and leaderboards of a player, played in game sessions of the editor
/// simulation against a korvel-server process: what the server holds and what the player has.
class PurchaseJourneyTest : public ::testing::Test
{
protected:
    void SetUp() override { folder = testing::TestFolder::Fresh("purchase-journeys"); }
    void TearDown() override
    {
        session.reset();
        servers.clear();
        testing::TestFolder::Remove(folder);
    }

    /// A server on the journey's database; `seed` edits a copy of the shipped seed.
    ServerProcess& StartServer(const std::function<void(nlohmann::ordered_json&)>& seed = nullptr)
    {
        std::string seedPath = SINKHAVEN_SOURCE_DIR "/server/seed.json";
        if (seed)
        {
            std::ifstream shipped(seedPath);
            nlohmann::ordered_json edited = nlohmann::ordered_json::parse(shipped);
            seed(edited);
            seedPath = folder + "/seed-" + std::to_string(servers.size()) + ".json";
            std::ofstream(seedPath) << edited.dump(2);
        }
        servers.push_back(std::make_unique<ServerProcess>(Db(), folder + "/server.log", seedPath));
        EXPECT_GT(servers.back()->Port(), 0) << servers.back()->FirstLine();
        baseUrl = "http://127.0.0.1:" + std::to_string(servers.back()->Port()) + "/";
        return *servers.back();
    }
    std::string Db() const { return folder + "/korvel.db"; }
    std::string Stored(const std::string& sql) const { return StoredValue(Db(), sql); }

    /// A game session of the player `openId` on the device whose save folder is `device`.
    void Play(const std::string& device, const std::string& openId = "buyer-1")
    {
        Quit();
        // Each run's settings, as the deployment file gives them at every start.
        KorvelFramework::FrameworkConfig::BaseUrl = baseUrl;
        KVEditorConfig::OpenId = openId;
        KVEditorConfig::IsPaySucReport = true; // orders and deliveries are reported, as config/local.json says
        KVEditorConfig::IsArchive = true;
        session = std::make_unique<GameSession>(GameSession::Options{
            .saveDir = folder + "/" + device, .sdkPlatform = "KVEditor", .waitForRequests = true});
        const base::Result<> started = session->Start();
        ASSERT_TRUE(started.Ok()) << started.error;
        ASSERT_TRUE(RunUntil([] { return KVSDKManager::Instance().IsInitComplete(); })) << "the SDK started";
    }

    /// The player leaves the game as the application quits: what it keeps is written.
    void Quit()
    {
        if (session)
            session->Quit();
        session.reset();
    }

    bool RunUntil(const std::function<bool()>& done, double seconds = 15.0)
    {
        for (double t = 0; t < seconds && !done(); t += 0.1)
            session->RunFor(0.1);
        return done();
    }

    /// The game's side of a purchase: the goods are granted once their delivery is reported, so a
    /// failed report grants nothing and the replenishment check grants the order later.
    struct Purchase
    {
        int granted = 0;
        std::string outcome;
    };
    void Buy(int actionId, Purchase& purchase, const std::function<void()>& grant)
    {
        KVSDKManager::Instance().CallPay(
            actionId,
            [&purchase, grant](const DataStruct::GoodsData& goods) {
                KVSDKManager::Instance().DeliverySuc(
                    goods,
                    [&purchase, grant](const DataStruct::GoodsData&) {
                        ++purchase.granted;
                        if (grant)
                            grant();
                        purchase.outcome = "delivered";
                    },
                    [&purchase](const std::string& text) { purchase.outcome = "report failed: " + text; });
            },
            [&purchase](const std::string& text) { purchase.outcome = "pay failed: " + text; });
        ASSERT_TRUE(RunUntil([&] { return !purchase.outcome.empty(); })) << "the purchase ended";
    }
    void Replenish(Purchase& purchase)
    {
        purchase.outcome.clear();
        KVSDKManager::Instance().CheckReplenishment(
            [&purchase](const DataStruct::GoodsData& goods) {
                KVSDKManager::Instance().ReplenishmentSuc(
                    goods,
                    [&purchase] {
                        ++purchase.granted;
                        purchase.outcome = "replenished";
                    },
                    [&purchase](const std::string& text) { purchase.outcome = "report failed: " + text; });
            },
            [&purchase](const std::string& text) { purchase.outcome = "nothing owed: " + text; });
        ASSERT_TRUE(RunUntil([&] { return !purchase.outcome.empty(); })) << "the check ended";
    }

    /// What each interstitial entry point answers now.
    static std::vector<std::string> Interstitials()
    {
        std::vector<std::string> answers;
        engine::Subscription heard(KVSDKManager::Instance().requestMade,
                                   [&](const std::string& request, const std::string& result) {
                                       answers.push_back(request + " " + result);
                                   });
        KVSDKManager& sdk = KVSDKManager::Instance();
        sdk.ShowInters(nullptr, "");
        sdk.ShowIntersByPause(1, nullptr, "");
        sdk.ShowIntersByFinish(1, nullptr, "");
        sdk.ShowInsterByOther(1, nullptr, "");
        return answers;
    }

    std::string folder;
    std::vector<std::unique_ptr<ServerProcess>> servers;
    /// The latest server's address, given to every run.
    std::string baseUrl;
    std::unique_ptr<GameSession> session;
};

TEST_F(PurchaseJourneyTest, RemovedAdsAreDeliveredAndSurviveARestartAndANewInstall)
{
    StartServer();
    Play("phone");
    const std::vector<std::string> before = Interstitials();
    EXPECT_EQ(before.front(), "interstitial shown");
    Purchase purchase;
    Buy(REMOVE_ADS, purchase, [] { KVSDKManager::Instance().RemoveAD(); });
    EXPECT_EQ(purchase.outcome, "delivered");
    EXPECT_EQ(Stored("SELECT status FROM orders WHERE action_id = 1001"), "4");
    const std::vector<std::string> refused(4, "interstitial refused: _removedAd");
    EXPECT_EQ(Interstitials(), refused);
    // The delivery flushed the cloud archive; let it land before the device goes.
    ASSERT_TRUE(RunUntil([] { return KorvelFramework::HttpManager::Instance().InFlightCount() == 0; }));

    Play("phone");  // a restart
    EXPECT_TRUE(KVSDKManager::Instance().IsRemoveAd());
    EXPECT_EQ(Interstitials(), refused);

    Play("new-phone");  // a new install of the same player: the cloud archive brings it back
    EXPECT_TRUE(KVSDKManager::Instance().IsRemoveAd());
    EXPECT_EQ(Interstitials(), refused);
    EXPECT_EQ(Stored("SELECT COUNT(*) FROM orders"), "1");
}

TEST_F(PurchaseJourneyTest, AFailedDeliveryReportIsGrantedOnceByTheNextStartsReplenishment)
{
    StartServer([](nlohmann::ordered_json& seed) { seed["failDeliveryReports"] = true; });
    Play("phone");
    Purchase purchase;
    Buy(GEM_PACK, purchase, nullptr);
    EXPECT_EQ(purchase.outcome.rfind("report failed", 0), 0u) << purchase.outcome;
    EXPECT_EQ(purchase.granted, 0);
    EXPECT_EQ(Stored("SELECT status FROM orders"), "1") << "paid, not delivered";
    // Recovery in the same run is possible at once: the check is not refused.
    EXPECT_TRUE(KVSDKManager::Instance().IsPaying());

    Quit();
    servers.back()->Terminate();
    StartServer();  // the fault is gone
    Play("phone");
    Replenish(purchase);
    EXPECT_EQ(purchase.outcome, "replenished");
    EXPECT_EQ(Stored("SELECT status FROM orders"), "4");
    EXPECT_FALSE(KVSDKManager::Instance().IsPaying());

    Play("phone");
    Replenish(purchase);
    EXPECT_EQ(purchase.outcome.rfind("nothing owed", 0), 0u) << purchase.outcome;
    EXPECT_EQ(purchase.granted, 1);
    EXPECT_EQ(Stored("SELECT COUNT(*) FROM orders"), "1");
}

TEST_F(PurchaseJourneyTest, ANewPlayerReadsBoardsAndAnOpenIdWithQueryCharactersHasItsOwnRow)
{
    StartServer();
    struct Read
    {
        bool ok = false;
        bool done = false;
        KorvelSDK::RankData data;
    };
    const auto read = [&](long long self) {
        Read result;
        KorvelSDK::RankManager::GetInstance().ClearCache();
        KorvelSDK::RankManager::GetInstance().GetRank(
            1, self,
            [&](const KorvelSDK::RankData& data) {
                result = {true, true, data};
            },
            [&](const std::string&) { result.done = true; });
        EXPECT_TRUE(RunUntil([&] { return result.done; }));
        return result;
    };
    Play("newcomer", "newcomer-1");
    const Read asServed = read(-1);
    EXPECT_TRUE(asServed.ok) << "a board without the player's row is still a board";
    EXPECT_TRUE(asServed.data.rankList.empty());
    EXPECT_TRUE(read(40).ok) << "and ranks his score";

    Play("odd", "a&b=c+d");
    bool stored = false;
    KorvelSDK::RankManager::GetInstance().SetRank("level", 7, [&] { stored = true; }, nullptr);
    ASSERT_TRUE(RunUntil([&] { return stored; }));
    EXPECT_EQ(Stored("SELECT player FROM rank_scores"), "a&b=c+d");
    const Read own = read(-1);
    ASSERT_TRUE(own.ok);
    ASSERT_TRUE(own.data.userInfo);
    EXPECT_EQ(own.data.userInfo->openId, "a&b=c+d");
    EXPECT_EQ(own.data.userInfo->value, "7");
    ASSERT_EQ(own.data.rankList.size(), 1u);
    EXPECT_EQ(own.data.rankList[0].openId, "a&b=c+d");

    Play("newcomer", "newcomer-1");  // the first player sees the other one's row, and none of his own
    const Read other = read(-1);
    ASSERT_TRUE(other.ok);
    ASSERT_EQ(other.data.rankList.size(), 1u);
    EXPECT_EQ(other.data.rankList[0].openId, "a&b=c+d");
}

} // namespace
} // namespace game

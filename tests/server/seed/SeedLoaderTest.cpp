/*
 * Checks how seed JSON becomes the server's records: the shipped file must load, bad text must be
 * refused with an error that names the place, and an open loader must follow edits on disk. Read
 * and Parse work without a loader object, while Open and Current belong to one loader, which still
 * answers its last good seed after a broken edit.
 */
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "server/seed/SeedLoader.h"
#include "tests/server/TempFolder.h"

namespace korvel::server::testing
{
namespace
{

void WriteFile(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::trunc) << text;
}

TEST(SeedLoaderTest, TheRepositorySeedLoadsIntoTheGamesRecords)
{
    const base::Result<Seed> result = SeedLoader::Read(SINKHAVEN_SOURCE_DIR "/server/seed.json");
    ASSERT_TRUE(result.Ok()) << result.error;
    EXPECT_EQ(result.value->gameConfig.isbn.empty(), false);
    EXPECT_TRUE(result.value->gameConfig.ad_interval.has_value());
    EXPECT_NE(result.value->FindGoods(1001), nullptr);
    EXPECT_NE(result.value->FindCode("HOLEGROWS"), nullptr);
    EXPECT_EQ(result.value->trackingApps.count("sinkhaven-local"), 1u);
    EXPECT_TRUE(result.value->Leaderboard(2).provinces);
    EXPECT_EQ(result.value->Leaderboard(77).key, "77");
}

TEST(SeedLoaderTest, ErrorsNameTheFileAndTheField)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"{", "seed.json: not valid JSON"},
        {R"({"gameConfig": {"ad_offer": "yes"}})", "seed.json: gameConfig: ad_offer: expected a whole number"},
        {R"({"gameConfig": []})", "seed.json: gameConfig: expected an object"},
        {R"({"goods": [{"actionId": 1}, {"name": "x"}]})", "seed.json: goods[1].actionId"},
        {R"({"redeemCodes": [{"redeemCode": "ABC"}]})", "seed.json: redeemCodes[0].redeemCode: must have 6 to 32 characters"},
        {R"({"leaderboards": [{"paramId": 1, "kind": "cities"}]})", "seed.json: leaderboards[0].kind"},
        {R"({"trackingApps": [{"appKey": "k"}]})", "seed.json: trackingApps[0].appId"},
    };
    for (const auto& [text, expected] : cases)
    {
        const base::Result<Seed> result = SeedLoader::Parse(text, "seed.json");
        EXPECT_FALSE(result.Ok()) << text;
        // Only part of the error is compared, so entries that stop at a field, such as
        // goods[1].actionId, fix the place and not the wording. Indexes count from zero: the
        // second goods entry is the one without an actionId.
        EXPECT_NE(result.error.find(expected), std::string::npos) << result.error;
    }
}

TEST(SeedLoaderTest, AnEditIsPickedUpAndABrokenEditKeepsTheLastGoodSeed)
{
    TempFolder folder;
    const std::string path = folder.File("seed.json");
    WriteFile(path, R"({"userTag": "first"})");
    SeedLoader loader(0);
    const base::Result<> opened = loader.Open(path);
    ASSERT_TRUE(opened.Ok()) << opened.error;
    EXPECT_EQ(loader.Current()->userTag, "first");

    // Moves the file's time two seconds past its last write, so the first edit is dated after the
    // text that Open read even if both writes share one clock tick. Call it after WriteFile, since
    // writing sets the time back to now.
    const auto later = [&] {
        std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) + std::chrono::seconds(2));
    };
    WriteFile(path, R"({"userTag": "second"})");
    later();
    EXPECT_EQ(loader.Current()->userTag, "second");
    WriteFile(path, R"({"userTag": 5})");
    later();
    EXPECT_EQ(loader.Current()->userTag, "second");
}

} // namespace
} // namespace korvel::server::testing

/*
 * Checks the login answer, its required parameters and the server's clock over HTTP, on both
 * database backends. The login answer is read with the game's own record parser and not as loose
 * JSON, so a field the parser cannot read fails the test. Each test starts its own server through
 * the fixture and talks to it as a client.
 */
#include <gtest/gtest.h>

#include "sdk/core/records/LoginRepon.h"
#include "sdk/core/records/RecordJson.h"
#include "tests/server/ServerFixture.h"

namespace korvel::server::testing
{
namespace
{
namespace records = KorvelSDK::DataStruct;

using LoginServiceTest = ServerFixture;

constexpr const char* LOGIN = "/mini/login/login?dataVersion=0&gameVersion=3&newArchiveVersion=1";

TEST_P(LoginServiceTest, LoginAnswersTheSeedsConfigurationInTheGamesOwnRecord)
{
    KORVEL_START_SERVER();
    auto client = server->Client();
    const auto answer = client.Get(LOGIN);
    ASSERT_EQ(Status(answer), 200);
    records::LoginRepon login;
    const base::Result<> read = records::ParseRecord(answer->body, login);
    ASSERT_TRUE(read) << read.error;
    EXPECT_EQ(login.code, 200);
    // Stops the test here if a part is absent, since the lines below reach through both.
    ASSERT_TRUE(login.data && login.data->gameConfig);
    // No archive has been uploaded yet, which login reports as version 0.
    EXPECT_EQ(login.data->archivesVersion, 0);
    EXPECT_EQ(login.data->gameConfig->trackNum, "100");
    EXPECT_EQ(login.data->gameConfig->ad_offer, 1);
    ASSERT_TRUE(login.data->gameConfig->ad_interval);
    EXPECT_EQ(login.data->gameConfig->ad_interval->rates.value_or(std::vector<records::SpotOnlineDetail>{}).size(), 2u);
    EXPECT_EQ(login.data->userTag, "local");
}

TEST_P(LoginServiceTest, LoginWithoutPlayerOrGameVersionIsA400)
{
    KORVEL_START_SERVER();
    // A bare client, without the player that server->Client() sends along, so LOGIN is refused
    // although its query is complete.
    httplib::Client anonymous("127.0.0.1", server->Port());
    EXPECT_EQ(Status(anonymous.Get(LOGIN)), 400);
    auto client = server->Client();
    // The game version is missing, a word, a number with a letter behind it, and empty. The 3x
    // case fails if only the leading digits are read.
    for (const char* path : {"/mini/login/login?dataVersion=0", "/mini/login/login?gameVersion=three",
                             "/mini/login/login?gameVersion=3x", "/mini/login/login?gameVersion="})
    {
        const auto answer = client.Get(path);
        EXPECT_EQ(Status(answer), 400) << path;
        EXPECT_EQ(Code(answer), 400) << path;
        EXPECT_FALSE(Body(answer)["msg"].get<std::string>().empty()) << path;
    }
}

TEST_P(LoginServiceTest, TimeIsTheServersClockInMilliseconds)
{
    KORVEL_START_SERVER();
    auto client = server->Client();
    const auto answer = client.Get("/tool/time");
    ASSERT_EQ(Code(answer), 200);
    const std::int64_t now = ServiceContext::NowMs();
    // Milliseconds since 1970 stay far below 2^53, so turning them into doubles loses nothing. The
    // two readings may lie five seconds apart.
    EXPECT_NEAR(static_cast<double>(Body(answer)["data"].get<std::int64_t>()), static_cast<double>(now), 5000.0);
}

INSTANTIATE_TEST_SUITE_P(Backends, LoginServiceTest, ::testing::Values("sqlite", "postgresql"), BackendName);

} // namespace
} // namespace korvel::server::testing

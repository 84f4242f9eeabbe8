/*
 * Checks the real-name service: which identity numbers pass, how adulthood is derived, and that
 * neither names nor numbers reach the database files. Check sends one request, and Contents reads
 * a store file as raw bytes so it can be searched.
 */
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "server/services/IdentityNumber.h"
#include "tests/server/ServerFixture.h"

namespace korvel::server::testing
{
namespace
{
using RealNameServiceTest = ServerFixture;

httplib::Result Check(httplib::Client& client, const std::string& name, const std::string& number)
{
    const nlohmann::ordered_json body{{"idNum", number}, {"realName", name}, {"uuid", "uuid-player-one"}};
    return client.Post("/app/antiAddiction/authenticationCheck", body.dump(), "application/json");
}

std::string Contents(const std::string& path)
{
    // A file that cannot be opened reads as empty text, so a store without a -wal file is accepted
    // too.
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST_P(RealNameServiceTest, AValidNumberPassesWithAdulthoodFromTheBirthDateAndAFreshPi)
{
    KORVEL_START_SERVER();
    auto client = server->Client();
    const auto adult = Body(Check(client, "张三", "11010519491231002X"));
    EXPECT_EQ(adult["code"], 200);
    EXPECT_EQ(adult["data"]["authenticationStatus"], 1);
    EXPECT_EQ(adult["data"]["isAdult"], 1);
    const CivilDate today = IdentityNumber::Today();
    // Someone born on 1 January ten years ago is ten on any day of this year, so the test does not
    // depend on when it runs. In 2026 the date is 20160101.
    const std::string young = std::to_string(today.year - 10) + "0101";
    // Six digits, eight for the date and three more make 17; the computed check character
    // completes the 18.
    const std::string first17 = "110105" + young + "001";
    const auto minor = Body(Check(client, "李四", first17 + IdentityNumber::CheckCharacter(first17)));
    EXPECT_EQ(minor["code"], 200);
    EXPECT_EQ(minor["data"]["isAdult"], 0);
    EXPECT_NE(minor["data"]["pi"], adult["data"]["pi"]);
    EXPECT_GE(minor["data"]["pi"].get<std::string>().size(), 32u);
}

TEST_P(RealNameServiceTest, RefusalsCarryANon200CodeAndAMessage)
{
    KORVEL_START_SERVER();
    auto client = server->Client();
    for (const auto& [name, number] : std::vector<std::pair<std::string, std::string>>{
             {"张三", "110105194912310021"}, {"张三", "110105490231002"}, {"", "11010519491231002X"}, {"张三", "12345"}})
    {
        const auto answer = Check(client, name, number);
        // A failed check is a normal answer with HTTP 200 and another code in the body; only a
        // malformed request, as below, gets HTTP 400.
        EXPECT_EQ(Status(answer), 200) << number;
        EXPECT_NE(Code(answer), 200) << number;
        EXPECT_FALSE(Body(answer)["msg"].get<std::string>().empty());
    }
    EXPECT_EQ(Status(client.Post("/app/antiAddiction/authenticationCheck", R"({"idNum":5})", "application/json")), 400);
}

TEST_P(RealNameServiceTest, NamesAndNumbersAreNeverStored)
{
    KORVEL_START_SERVER();
    auto client = server->Client();
    ASSERT_EQ(Code(Check(client, "RealNameMarker", "11010519491231002X")), 200);
    // A refused check follows the accepted one, so both paths are covered by the search.
    ASSERT_NE(Code(Check(client, "RealNameMarker", "110105194912310021")), 200);
    const std::string db = folder.File("store.db");
    // SQLite in write-ahead mode keeps recent commits in the -wal file until a checkpoint, so the
    // main file alone could miss them.
    for (const std::string& file : {db, db + "-wal"})
    {
        const std::string bytes = Contents(file);
        EXPECT_EQ(bytes.find("RealNameMarker"), std::string::npos) << file;
        // These 17 digits begin both numbers sent above, so one search finds either.
        EXPECT_EQ(bytes.find("11010519491231002"), std::string::npos) << file;
    }
}

// Only sqlite, because the storage test reads the database file directly.
INSTANTIATE_TEST_SUITE_P(Backends, RealNameServiceTest, ::testing::Values("sqlite"), BackendName);

} // namespace
} // namespace korvel::server::testing

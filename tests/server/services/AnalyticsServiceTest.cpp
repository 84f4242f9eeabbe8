/*
 * Posts game reports over HTTP and then looks into the analytics_reports table to see what was
 * kept. The tests cover both where a report's details travel, in the body or in headers, and that
 * a refused request leaves no row. Each test starts its own server and runs once per database
 * backend.
 */
#include <gtest/gtest.h>

#include "tests/server/ServerFixture.h"

namespace korvel::server::testing
{
namespace
{
using AnalyticsServiceTest = ServerFixture;

TEST_P(AnalyticsServiceTest, EveryReportIsStoredAsRows)
{
    KORVEL_START_SERVER();
    auto client = server->Client();
    // The same event is sent twice in one array and must give two rows, so equal reports are not
    // merged.
    const std::string event = R"({"eventName":"level","DataTime":"2026-12-24 10:00:00","type":"1","gameversion":1})";
    EXPECT_EQ(Code(client.Post("/app/events/batchOutputConsumeRecord", "[" + event + "," + event + "]", "application/json")), 200);
    EXPECT_EQ(Code(client.Post("/mini/events/levelRecord", {{"device", R"({"progress":45})"}},
                               R"({"gameVersion":"1","level":"3","model":"1","time":"12","type":"2"})", "application/json")),
              200);
    for (const char* path : {"/app/events/consumeOutputEvents", "/app/events/customEventsPro", "/mini/events/adRecord"})
        EXPECT_EQ(Code(client.Post(path, R"({"gameVersion":"1","action":"show"})", "application/json")), 200) << path;
    EXPECT_EQ(Code(client.Post("/mini/events/shareEvents", {{"location", "menu"}, {"action", "show"}}, "", "application/json")), 200);
    EXPECT_EQ(Code(client.Post("/mini/events/saveInviteeData", {{"inviter", "p9"}}, "", "application/json")), 200);

    EXPECT_EQ(server->Rows("analytics_reports", "report = 'batchOutputConsumeRecord'"), 2);
    // Two rows come from the batch, one from levelRecord, three from the loop, and one each from
    // shareEvents and saveInviteeData: 2 + 1 + 3 + 1 + 1 = 8.
    EXPECT_EQ(server->Rows("analytics_reports", "player = 'player-one'"), 8);
    // The device header is itself JSON and is stored as a text value inside extra, so its quotes
    // are escaped there. The C++ literal stands for progress\":45.
    EXPECT_EQ(server->Value("SELECT extra FROM analytics_reports WHERE report = 'levelRecord'").find("progress\\\":45") !=
                  std::string::npos,
              true);
    EXPECT_NE(server->Value("SELECT extra FROM analytics_reports WHERE report = 'shareEvents'").find("\"location\":\"menu\""),
              std::string::npos);
}

TEST_P(AnalyticsServiceTest, AMalformedReportIsRefusedWhole)
{
    KORVEL_START_SERVER();
    auto client = server->Client();
    // The first element is a good object and only the second, 5, is not. Together with the zero
    // row count at the end, this shows that the good half is not stored either.
    EXPECT_EQ(Status(client.Post("/app/events/batchOutputConsumeRecord", R"([{"a":1}, 5])", "application/json")), 400);
    EXPECT_EQ(Status(client.Post("/app/events/batchOutputConsumeRecord", "[]", "application/json")), 400);
    EXPECT_EQ(Status(client.Post("/app/events/batchOutputConsumeRecord", R"({"a":1})", "application/json")), 400);
    EXPECT_EQ(Status(client.Post("/mini/events/adRecord", "[1]", "application/json")), 400);
    EXPECT_EQ(Status(client.Post("/mini/events/shareEvents", "not json", "application/json")), 400);
    EXPECT_EQ(server->Rows("analytics_reports"), 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, AnalyticsServiceTest, ::testing::Values("sqlite", "postgresql"), BackendName);

} // namespace
} // namespace korvel::server::testing

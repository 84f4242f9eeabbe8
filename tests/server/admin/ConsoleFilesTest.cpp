/*
 * Fetches the console's pages over HTTP and checks their content types, security headers and
 * redirect, and that paths leading out of the folder are not found. A second test plays a browser
 * on another site, whose preflights must be refused without any header that would let its origin
 * in.
 */
#include <filesystem>

#include <gtest/gtest.h>

#include "tests/server/ServerFixture.h"

namespace korvel::server::testing
{
namespace
{
using ConsoleFilesTest = ServerFixture;

TEST_P(ConsoleFilesTest, ThePagesComeWithAPolicyAndNothingOutsideTheirFolder)
{
    KORVEL_START_SERVER();
    httplib::Client client("127.0.0.1", server->Port());
    const auto page = client.Get("/console/");
    ASSERT_EQ(Status(page), 200);
    EXPECT_EQ(page->get_header_value("Content-Type"), "text/html; charset=utf-8");
    EXPECT_NE(page->get_header_value("Content-Security-Policy").find("default-src 'self'"), std::string::npos);
    EXPECT_NE(page->body.find("console.js"), std::string::npos);
    EXPECT_EQ(client.Get("/console/console.js")->get_header_value("Content-Type"), "text/javascript; charset=utf-8");
    const auto moved = client.Get("/console");
    EXPECT_EQ(Status(moved), 301);
    EXPECT_EQ(moved->get_header_value("Location"), "/console/");
    // %2F is a slash and %2e a dot, so the first and last paths would leave the folder once
    // decoded. All five get the same 404, so the answer does not tell a forbidden name from a
    // missing one.
    for (const char* path : {"/console/..%2Fseed.json", "/console/.hidden.js", "/console/notes.txt", "/console/missing.js",
                             "/console/%2e%2e/%2e%2e/seed.json"})
        EXPECT_EQ(Status(client.Get(path)), 404) << path;
    // The chart library is looked for in the system's own folder, so the expected status depends
    // on the machine running the test.
    const bool chartInstalled = std::filesystem::exists("/usr/share/javascript/chart.js/chart.min.js");
    EXPECT_EQ(Status(client.Get("/console/chart.js")), chartInstalled ? 200 : 404);
}

TEST_P(ConsoleFilesTest, PreflightsAreRefusedWithoutLettingAnOriginIn)
{
    KORVEL_START_SERVER();
    httplib::Client client("127.0.0.1", server->Port());
    for (const char* path : {"/admin/api/redeem-codes", "/console/"})
    {
        const auto answer = client.Options(path, {{"Origin", "http://elsewhere.example"},
                                                  {"Access-Control-Request-Method", "POST"},
                                                  {"Access-Control-Request-Headers", "x-korvel-console"}});
        EXPECT_EQ(Status(answer), 403) << path;
        // A browser sends a cross-origin request with a custom header only after a preflight that
        // allows the origin. Without this header a foreign page cannot send X-Korvel-Console, on
        // which creating codes relies.
        EXPECT_FALSE(answer && answer->has_header("Access-Control-Allow-Origin")) << path;
    }
    // The connection comes from loopback, but the foreign Host alone is enough for a refusal, as
    // with a host name rebound to this machine.
    const auto refused = client.Get("/admin/api/players", {{"Host", "console.example"}});
    EXPECT_EQ(Status(refused), 401);
    EXPECT_EQ(refused->get_header_value("X-Content-Type-Options"), "nosniff");
}

INSTANTIATE_TEST_SUITE_P(Backends, ConsoleFilesTest, ::testing::Values("sqlite"), BackendName);

} // namespace
} // namespace korvel::server::testing

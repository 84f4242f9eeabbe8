/*
 * Fetches the legal pages and pictures over HTTP and checks that paths cannot climb out of the
 * served folder. Path handling is tested twice, through the running server and directly on
 * DocumentService::Resolve.
 */
#include <gtest/gtest.h>

#include "server/services/DocumentService.h"
#include "tests/server/ServerFixture.h"

namespace korvel::server::testing
{
namespace
{
using DocumentServiceTest = ServerFixture;

constexpr const char* ASSETS = "/comm/company/korvel/app/src/main/assets/";

TEST_P(DocumentServiceTest, ThePrivacyPolicyAndAgreementPagesAreServed)
{
    KORVEL_START_SERVER();
    // A bare client that names no player, so these pages must be readable before any login.
    httplib::Client client("127.0.0.1", server->Port());
    const auto policy = client.Get(std::string(ASSETS) + "privacypolicy.txt");
    ASSERT_EQ(Status(policy), 200);
    EXPECT_NE(policy->body.find("Privacy"), std::string::npos);
    EXPECT_EQ(policy->get_header_value("Content-Type"), "text/plain; charset=utf-8");
    for (int page = 1; page <= 3; ++page)
    {
        const auto picture = client.Get(std::string(ASSETS) + "agreement_" + std::to_string(page) + ".jpg");
        ASSERT_EQ(Status(picture), 200) << page;
        EXPECT_EQ(picture->get_header_value("Content-Type"), "image/jpeg");
        EXPECT_EQ(picture->body.substr(0, 2), "\xFF\xD8") << "a JPEG starts with its SOI marker";
    }
    EXPECT_EQ(Status(client.Get("/images/avatar.png")), 200);
    EXPECT_EQ(Status(client.Get(std::string(ASSETS) + "missing.txt")), 404);
}

TEST_P(DocumentServiceTest, PathsCannotLeaveTheAssetsFolder)
{
    KORVEL_START_SERVER();
    httplib::Client client("127.0.0.1", server->Port());
    // The list mixes plain dot segments, dots written as %2e, a double slash and a space. Any
    // status but 200 passes, since only serving a file would be wrong.
    for (const char* path : {"/images/../../seed.json", "/images/%2e%2e/%2e%2e/seed.json", "/comm/company/../../../../etc/passwd",
                             "/images//avatar.png", "/images/a b.png"})
        EXPECT_NE(Status(client.Get(path)), 200) << path;
    // Calling Resolve directly keeps the client and HTTP layer from altering the path first. A
    // refused path gives a result that tests false; an accepted one is the root and path joined.
    EXPECT_FALSE(DocumentService::Resolve("/root", "/images/.."));
    EXPECT_EQ(DocumentService::Resolve("/root", "/images/a.png"), "/root/images/a.png");
}

INSTANTIATE_TEST_SUITE_P(Backends, DocumentServiceTest, ::testing::Values("sqlite"), BackendName);

} // namespace
} // namespace korvel::server::testing

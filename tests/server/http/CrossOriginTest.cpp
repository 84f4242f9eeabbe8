/*
 * Sets up a router with one game route and an admin prefix, registers CrossOrigin on it and
 * dispatches calls directly, without a socket. Preflights from the configured origin are answered
 * and others refused, and ordinary answers carry the origin back only on game routes. A separate
 * test covers a router for which no origin is configured.
 */
#include "server/http/CrossOrigin.h"

#include <gtest/gtest.h>

#include "server/http/Envelope.h"

namespace korvel::server
{
namespace
{
// Scheme, host and port together make an origin, so the same address on port 8124 counts as a
// stranger.
constexpr const char* GAME = "http://127.0.0.1:8123";

// The name is compared exactly, including case. A missing header and an empty one both give an
// empty string.
std::string HeaderOf(const Reply& reply, const std::string& name)
{
    for (const auto& [key, value] : reply.headers)
        if (key == name)
            return value;
    return {};
}

struct CrossOriginTest : ::testing::Test
{
    // Declared before the router so that it is destroyed after it, since the router may hold
    // handlers that refer back to this object.
    CrossOrigin crossOrigin{{GAME}};
    Router router;

    void SetUp() override
    {
        router.Add("POST", "/mini/login/login", [](const Call&) { return Reply{200, "application/json", "{}", {}}; });
        router.AddPrefix("GET", "/admin/", [](const Call&) { return Reply{200, "application/json", "{}", {}}; });
        // As the console registers its own refusal.
        router.AddPrefix("OPTIONS", "/admin/",
                         [](const Call&) { return Envelope::Error(EnvelopeCode::Forbidden, "refused"); });
        // The admin refusal is already in the router at this point and has to keep answering
        // preflights below /admin/.
        crossOrigin.Register(router);
    }

    // The call's own method is OPTIONS; the method argument is the one the browser asks leave for
    // and goes into a header.
    static Call Preflight(const std::string& path, const std::string& origin, const std::string& method = "POST")
    {
        Call call{"OPTIONS", path, {}, {{"origin", origin}, {"access-control-request-method", method},
                                       {"access-control-request-headers", "content-type,channel,openid"}}, "", "127.0.0.1"};
        return call;
    }
};

TEST_F(CrossOriginTest, PreflightsOfTheGamesOriginAreAnsweredAndOthersRefused)
{
    struct Case
    {
        std::string path;
        std::string origin;
        std::string method;
        int status;
    };
    const Case cases[] = {
        {"/mini/login/login", GAME, "POST", 204},
        {"/mini/login/login", "http://127.0.0.1:8124", "POST", 403},
        {"/mini/login/login", "http://evil.example", "POST", 403},
        {"/mini/login/login", "", "POST", 403},
        {"/mini/login/login", GAME, "DELETE", 403},
        {"/admin/players", GAME, "GET", 403},
    };
    for (const Case& c : cases)
    {
        const Reply reply = router.Dispatch(Preflight(c.path, c.origin, c.method));
        EXPECT_EQ(reply.status, c.status) << c.path << " from " << c.origin << " " << c.method;
        // The mark depends on origin and path, not on the status: the DELETE row is refused with
        // 403 and still carries the game's origin.
        const bool marked = c.origin == GAME && !c.path.starts_with("/admin/");
        EXPECT_EQ(HeaderOf(reply, "Access-Control-Allow-Origin").empty(), !marked) << c.path << " " << c.origin;
    }
    const Reply answered = router.Dispatch(Preflight("/mini/login/login", GAME));
    EXPECT_EQ(HeaderOf(answered, "Access-Control-Allow-Origin"), GAME);
    // The requested header list comes back just as it was sent.
    EXPECT_EQ(HeaderOf(answered, "Access-Control-Allow-Headers"), "content-type,channel,openid");
    EXPECT_EQ(HeaderOf(answered, "Access-Control-Allow-Methods"), CrossOrigin::METHODS);
}

TEST_F(CrossOriginTest, OnlyTheGamesOwnAnswersCarryItsOriginBack)
{
    Call call{"POST", "/mini/login/login", {}, {{"origin", GAME}}, "{}", "127.0.0.1"};
    EXPECT_EQ(HeaderOf(router.Dispatch(call), "Access-Control-Allow-Origin"), GAME);
    // The route still runs for a foreign origin. Only the header is missing, and without it a
    // browser keeps the answer from the page.
    call.headers["origin"] = "http://evil.example";
    EXPECT_EQ(HeaderOf(router.Dispatch(call), "Access-Control-Allow-Origin"), "");
    Call console{"GET", "/admin/players", {}, {{"origin", GAME}}, "", "127.0.0.1"};
    EXPECT_EQ(HeaderOf(router.Dispatch(console), "Access-Control-Allow-Origin"), "");
}

TEST(CrossOriginUnset, WithoutOriginsPreflightsStayUnanswered)
{
    CrossOrigin none{{}};
    Router router;
    router.Add("POST", "/mini/login/login", [](const Call&) { return Reply{}; });
    none.Register(router);
    Call call{"OPTIONS", "/mini/login/login", {}, {{"origin", GAME}}, "", "127.0.0.1"};
    // With no origin configured, not even the game's own address gets a preflight answered, and no
    // header hints at cross-origin support.
    EXPECT_NE(router.Dispatch(call).status, 204);
    EXPECT_TRUE(router.Dispatch(call).headers.empty());
}

TEST_F(CrossOriginTest, AHeaderListThatCouldEndALineIsRefused)
{
    Call call = Preflight("/mini/login/login", GAME);
    // The list is echoed into a response header, where a line break would end that header and turn
    // the rest into one of its own, here a set-cookie.
    call.headers["access-control-request-headers"] = "content-type\r\nset-cookie: x";
    EXPECT_EQ(router.Dispatch(call).status, 403);
}

} // namespace
} // namespace korvel::server

/*
 * Puts hand-built calls through AdminAccess::Refusal without opening a socket. Each table row
 * pairs a bound address and a configured token with one call; an empty optional means the call is
 * let in, anything else must be a 401 that does not contain the token. A second test looks at the
 * header that makes a browser ask for credentials.
 */
#include <gtest/gtest.h>

#include "base/codec/Base64.h"
#include "server/admin/AdminAccess.h"

namespace korvel::server
{
namespace
{
constexpr const char* TOKEN = "console-token-0123456789";

// An empty authorization leaves that header out, while the host header is set even when empty, so
// the row without a host sends an empty value rather than no header.
Call From(const std::string& peer, const std::string& host, const std::string& authorization = "")
{
    Call call;
    call.method = "GET";
    call.path = "/admin/api/players";
    call.peer = peer;
    call.headers["host"] = host;
    if (!authorization.empty())
        call.headers["authorization"] = authorization;
    return call;
}

// Takes the user:password pair of HTTP Basic authentication. The table passes "any:" plus the
// token, so the token stands in the password's place.
std::string Basic(const std::string& pair)
{
    return "Basic " + KorvelFramework::Utility::Base64::Encode(
                          std::span(reinterpret_cast<const std::uint8_t*>(pair.data()), pair.size()));
}

struct Case
{
    const char* what;
    const char* bound;
    const char* token;
    Call call;
    bool allowed;
};

TEST(AdminAccessTest, LoopbackPeersWithALoopbackHostOrTheTokenGetIn)
{
    // On a loopback address without a token, both the peer and the Host must be loopback. Bound
    // wide, only the token counts, even for a loopback peer. Of the two wrong tokens one has the
    // right length and differs in its last character, the other is a proper prefix, so comparing
    // only lengths or beginnings would let one in.
    const Case cases[] = {
        {"loopback peer and host", "127.0.0.1", "", From("127.0.0.1", "127.0.0.1:8787"), true},
        {"localhost by name", "127.0.0.1", "", From("127.0.0.1", "localhost:8787"), true},
        {"IPv6 loopback", "::1", "", From("::1", "[::1]:8787"), true},
        {"IPv4-mapped loopback peer", "127.0.0.1", "", From("::ffff:127.0.0.1", "127.0.0.1"), true},
        {"another peer", "127.0.0.1", "", From("192.0.2.7", "127.0.0.1:8787"), false},
        {"a rebound host name", "127.0.0.1", "", From("127.0.0.1", "console.example:8787"), false},
        {"a look-alike host", "127.0.0.1", "", From("127.0.0.1", "127.0.0.1.example.com"), false},
        {"no host at all", "127.0.0.1", "", From("127.0.0.1", ""), false},
        {"bound wide, loopback peer, no token", "0.0.0.0", TOKEN, From("127.0.0.1", "127.0.0.1"), false},
        {"bound wide without a token", "0.0.0.0", "", From("127.0.0.1", "127.0.0.1"), false},
        {"bound wide, another peer, bearer", "0.0.0.0", TOKEN, From("192.0.2.7", "x", std::string("Bearer ") + TOKEN), true},
        {"bound wide, basic with the token", "0.0.0.0", TOKEN, From("192.0.2.7", "x", Basic(std::string("any:") + TOKEN)), true},
        {"bound wide, a wrong token", "0.0.0.0", TOKEN, From("192.0.2.7", "x", "Bearer console-token-0123456780"), false},
        {"bound wide, a prefix of the token", "0.0.0.0", TOKEN, From("192.0.2.7", "x", "Bearer console-token"), false},
        {"another peer with the token on loopback", "127.0.0.1", TOKEN,
         From("192.0.2.7", "x", std::string("Bearer ") + TOKEN), true},
        {"no token set, an empty bearer", "0.0.0.0", "", From("192.0.2.7", "x", "Bearer "), false},
    };
    for (const Case& c : cases)
    {
        const AdminAccess access(c.bound, c.token);
        const std::optional<Reply> refusal = access.Refusal(c.call);
        EXPECT_EQ(!refusal, c.allowed) << c.what;
        if (refusal)
        {
            EXPECT_EQ(refusal->status, 401) << c.what;
            EXPECT_EQ(refusal->body.find(TOKEN), std::string::npos) << c.what;
        }
    }
}

TEST(AdminAccessTest, ABrowserIsAskedForTheTokenOnlyWhenThereIsOne)
{
    // Dereferences the optional unchecked, so it may only be given calls that are refused. A
    // missing header comes back as an empty string.
    const auto challenge = [](const std::optional<Reply>& refusal) {
        for (const auto& [name, value] : refusal->headers)
            if (name == "WWW-Authenticate")
                return value;
        return std::string();
    };
    EXPECT_EQ(challenge(AdminAccess("0.0.0.0", TOKEN).Refusal(From("192.0.2.7", "x"))).rfind("Basic ", 0), 0u);
    EXPECT_EQ(challenge(AdminAccess("127.0.0.1", "").Refusal(From("192.0.2.7", "x"))), "");
}

} // namespace
} // namespace korvel::server

/*
 * Posts signed batches of tracking events over HTTP and counts what reaches the tracking_events
 * table, on both database backends. Batch builds the body, the test signs that exact text with the
 * app's key, and Send puts the sign in a header. The app in the path decides which key applies.
 */
#include <gtest/gtest.h>

#include "base/codec/Ecryption.h"
#include "tests/server/ServerFixture.h"

namespace korvel::server::testing
{
namespace
{
using KorvelFramework::Utility::Ecryption;
using TrackingServiceTest = ServerFixture;

// Has to equal the key the seed holds for sinkhaven-local, or the signed batches below would be
// refused.
constexpr const char* KEY = "local-tracking-key";

// Builds a batch whose first event is an install and the rest logins, numbered from 1. The same
// count gives the same text, so a batch can be sent again unchanged.
std::string Batch(int events)
{
    nlohmann::ordered_json body{{"$uid", "player-one"}, {"$client", "laptop"}, {"$timezone", "+08"}};
    body["$events"] = nlohmann::ordered_json::array();
    for (int i = 0; i < events; ++i)
        body["$events"].push_back({{"$action", i == 0 ? "$install" : "$login"}, {"$time", 1798000000000 + i}, {"$seq", i + 1}});
    return body.dump();
}

httplib::Result Send(httplib::Client& client, const std::string& app, const std::string& body, const std::string& sign)
{
    return client.Post("/v1/track/" + app, {{"sign", sign}}, body, "application/json");
}

TEST_P(TrackingServiceTest, ASignedBatchIsStoredEventByEvent)
{
    KORVEL_START_SERVER();
    // A plain client without a player is enough here, because the batch names its player in $uid.
    httplib::Client client("127.0.0.1", server->Port());
    const std::string body = Batch(3);
    // The sign is the MD5 of the body followed directly by the key. It covers the exact bytes, so
    // the text that is signed must be the text that is sent.
    const auto answer = Send(client, "sinkhaven-local", body, Ecryption::MD5HashString(body + KEY));
    EXPECT_EQ(Status(answer), 200);
    EXPECT_EQ(Body(answer)["data"]["accepted"], 3);
    EXPECT_EQ(server->Rows("tracking_events", "action = '$login'"), 2);
}

TEST_P(TrackingServiceTest, ABatchSentAgainIsAcceptedAndKeptOnce)
{
    KORVEL_START_SERVER();
    httplib::Client client("127.0.0.1", server->Port());
    const std::string body = Batch(3);
    const std::string sign = Ecryption::MD5HashString(body + KEY);
    for (int i = 0; i < 4; ++i)
    {
        const auto answer = Send(client, "sinkhaven-local", body, sign);
        EXPECT_EQ(Status(answer), 200);
        // The accepted number counts the events received, not the new rows: it is 3 all four
        // times, while the table stays at 3.
        EXPECT_EQ(Body(answer)["data"]["accepted"], 3);
    }
    EXPECT_EQ(server->Rows("tracking_events"), 3);
    EXPECT_EQ(server->Rows("tracking_events", "action = '$install'"), 1);
    // Another player's events with the same numbers are his own.
    nlohmann::ordered_json other = nlohmann::ordered_json::parse(body);
    other["$uid"] = "player-two";
    // The changed player changes the text, so the batch needs a new sign. Its events differ from
    // the stored ones only in $uid, yet all three are kept.
    const std::string otherBody = other.dump();
    EXPECT_EQ(Status(Send(client, "sinkhaven-local", otherBody, Ecryption::MD5HashString(otherBody + KEY))), 200);
    EXPECT_EQ(server->Rows("tracking_events"), 6);
}

TEST_P(TrackingServiceTest, AWrongSignOrUnknownAppStoresNothing)
{
    KORVEL_START_SERVER();
    httplib::Client client("127.0.0.1", server->Port());
    const std::string body = Batch(2);
    // Signed without the key, then with no sign at all, then with a valid sign over a body that
    // has since gained one space.
    EXPECT_EQ(Status(Send(client, "sinkhaven-local", body, Ecryption::MD5HashString(body))), 403);
    EXPECT_EQ(Status(Send(client, "sinkhaven-local", body, "")), 403);
    EXPECT_EQ(Status(Send(client, "sinkhaven-local", body + " ", Ecryption::MD5HashString(body + KEY))), 403);
    EXPECT_EQ(Status(Send(client, "another-app", body, Ecryption::MD5HashString(body + KEY))), 404);
    // This body is signed correctly, so it passes the sign check and is refused with 400 for its
    // content: $events is not a list.
    const std::string garbage = "{\"$events\": 7}";
    EXPECT_EQ(Status(Send(client, "sinkhaven-local", garbage, Ecryption::MD5HashString(garbage + KEY))), 400);
    EXPECT_EQ(server->Rows("tracking_events"), 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, TrackingServiceTest, ::testing::Values("sqlite", "postgresql"), BackendName);

} // namespace
} // namespace korvel::server::testing

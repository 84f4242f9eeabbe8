/*
 * Stores subscription pushes over HTTP and cancels them by template, then checks the subscriptions
 * table, on both database backends.
 */
#include <gtest/gtest.h>

#include "tests/server/ServerFixture.h"

namespace korvel::server::testing
{
namespace
{
using SubscribeServiceTest = ServerFixture;

TEST_P(SubscribeServiceTest, PushesAreStoredAndCancelRemovesThatTemplateOnly)
{
    KORVEL_START_SERVER();
    auto client = server->Client();
    // The push carries this object as text, dumped into the data field of the outer JSON; sent as
    // a nested object it would be refused.
    const nlohmann::ordered_json data{{"character_string1", {{"value", "15/15"}}}, {"thing2", {{"value", "体力已满"}}}};
    // The repeated template is stored twice and not merged, so cancelling it reports 2 and leaves
    // the single row of template-other.
    for (const char* id : {"template-energy", "template-energy", "template-other"})
    {
        const nlohmann::ordered_json body{{"template_id", id}, {"data", data.dump()}, {"expire", "5"}, {"messageType", "1"}};
        EXPECT_EQ(Code(client.Post("/mini/subscribe/subscribeMessage", body.dump(), "application/json")), 200);
    }
    const auto cancelled = client.Post("/mini/subscribe/cancelSubscribe", R"({"template_id":"template-energy","messageType":"1"})",
                                       "application/json");
    EXPECT_EQ(Body(cancelled)["data"]["cancelled"], 2);
    EXPECT_EQ(server->Rows("subscriptions"), 1);
}

TEST_P(SubscribeServiceTest, MalformedPushesAre400s)
{
    KORVEL_START_SERVER();
    auto client = server->Client();
    // In turn: no template_id, data as an object and not as text, data that is not JSON, an expire
    // that is not a number, and a messageType sent as a number where text is expected.
    for (const char* body : {R"({"data":"{}","expire":"5"})", R"({"template_id":"t","data":{"a":1},"expire":"5"})",
                             R"({"template_id":"t","data":"not json","expire":"5"})", R"({"template_id":"t","data":"{}","expire":"soon"})",
                             R"({"template_id":"t","data":"{}","expire":"5","messageType":1})"})
        EXPECT_EQ(Status(client.Post("/mini/subscribe/subscribeMessage", body, "application/json")), 400) << body;
    EXPECT_EQ(server->Rows("subscriptions"), 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, SubscribeServiceTest, ::testing::Values("sqlite", "postgresql"), BackendName);

} // namespace
} // namespace korvel::server::testing

/*
 * Follows a purchase over HTTP: goods are looked up by action id, an order is created, and its
 * status is then reported with a sign. Create returns the order number that Report needs, and
 * Report signs that number together with the status. The tests rely on the order of reports,
 * because the status an order has reached decides which ones are still accepted. Status reads the
 * HTTP status and Code the code inside the JSON body, and the two can differ.
 */
#include <fstream>

#include <gtest/gtest.h>

#include "base/codec/Ecryption.h"
#include "sdk/core/records/CreateOrderRespon.h"
#include "sdk/core/records/QueryGameGoodRespon.h"
#include "sdk/core/records/RecordJson.h"
#include "server/services/OrderService.h"
#include "tests/server/ServerFixture.h"
#include "tests/server/TempFolder.h"

namespace korvel::server::testing
{
namespace
{
namespace records = KorvelSDK::DataStruct;
using KorvelFramework::Utility::Ecryption;
using OrderServiceTest = ServerFixture;

// Creates an order for one item and returns its number, or an empty text if the answer holds no
// data; callers check for that before they report. The action id and count are sent as decimal
// text, and userInfo is Base64 around JSON.
std::string Create(httplib::Client& client, int actionId)
{
    const nlohmann::ordered_json body{{"appId", "wx0"},
                                      {"appid", "wx0"},
                                      {"actionId", std::to_string(actionId)},
                                      {"currency", "CNY"},
                                      {"userInfo", Ecryption::Base64Encrypt(R"({"login":"3"})")},
                                      {"count", "1"}};
    const auto answer = client.Post("/mini/order/unifyCreateOrder", body.dump(), "application/json");
    records::CreateOrderRespon order;
    EXPECT_TRUE(answer && records::ParseRecord(answer->body, order));
    EXPECT_EQ(order.code, 200);
    return order.data ? order.data->orderSn : "";
}

// Reports a status for an order. Without a sign it works out the valid one, so an empty sign
// cannot be sent through this helper.
httplib::Result Report(httplib::Client& client, const std::string& orderSn, int status, std::string sign = "")
{
    // The sign is MD5 taken twice over the order number followed directly by the status digit. It
    // is computed here and not with OrderService::StatusSign, so the accepted reports check the
    // formula on their own.
    if (sign.empty())
        sign = Ecryption::MD5HashString(Ecryption::MD5HashString(orderSn + std::to_string(status)));
    return client.Put("/mini/order/updateOrderStatus?orderSn=" + orderSn + "&status=" + std::to_string(status) +
                      "&sign=" + sign + "&channel=wx");
}

TEST_P(OrderServiceTest, GoodsAreAnsweredByActionId)
{
    KORVEL_START_SERVER();
    auto client = server->Client();
    records::QueryGameGoodRespon goods;
    const auto answer = client.Get("/api/goods/getGameGoodsByAIdUnSec?actionId=1001");
    ASSERT_TRUE(answer && records::ParseRecord(answer->body, goods));
    EXPECT_EQ(goods.code, 200);
    ASSERT_TRUE(goods.data);
    EXPECT_EQ(goods.data->name, "Remove ads");
    EXPECT_FLOAT_EQ(goods.data->price, 6.0f);
    // An unknown id is a 404 in the body's code, while an id that is not a number fails the
    // request itself with HTTP 400.
    EXPECT_EQ(Code(client.Get("/api/goods/getGameGoodsByAIdUnSec?actionId=9")), 404);
    EXPECT_EQ(Status(client.Get("/api/goods/getGameGoodsByAIdUnSec?actionId=abc")), 400);
}

TEST_P(OrderServiceTest, CreatedOrderAcceptsSignedStatusReportsOnly)
{
    KORVEL_START_SERVER();
    auto client = server->Client();
    const std::string orderSn = Create(client, 1002);
    ASSERT_FALSE(orderSn.empty());
    EXPECT_EQ(Code(Report(client, orderSn, 1)), 200);
    // The sign has the length of a real MD5 text, so it is refused for its content and not its
    // shape.
    EXPECT_EQ(Code(Report(client, orderSn, 4, std::string(32, 'a'))), 403);
    // A sign of another status does not pass either.
    EXPECT_EQ(Code(Report(client, orderSn, 4, OrderService::StatusSign(orderSn, 1))), 403);
    EXPECT_EQ(Code(Report(client, orderSn, 4)), 200);
    // The same report sent twice is answered with 200 again, so a client that lost the first
    // answer can repeat it.
    EXPECT_EQ(Code(Report(client, orderSn, 4)), 200);
    // Report signs this one correctly, so the 403 comes from the step back from 4 to 2 and not
    // from the sign.
    EXPECT_EQ(Code(Report(client, orderSn, 2)), 403) << "a delivered order stays delivered";
    EXPECT_EQ(Code(Report(client, "KVnotanorder", 1)), 404);
    EXPECT_EQ(Status(Report(client, orderSn, 9)), 400);
    // A missing sign is a malformed request with 400, unlike a wrong sign, which gets 403.
    EXPECT_EQ(Status(client.Put("/mini/order/updateOrderStatus?orderSn=" + orderSn + "&status=1")), 400);
}

// The test fault of the seed fails delivery reports only, and leaves the order paid.
TEST_P(OrderServiceTest, FailingDeliveryReportsLeaveThePaidOrderAsItWas)
{
    // Takes only the database from the fixture, because the server has to start on the changed
    // seed written below.
    KORVEL_FRESH_DATABASE(db);
    TempFolder folder;
    std::ifstream shipped(SINKHAVEN_SOURCE_DIR "/server/seed.json");
    nlohmann::ordered_json seed = nlohmann::ordered_json::parse(shipped);
    seed["failDeliveryReports"] = true;
    // The temporary stream closes at the end of this statement, so the seed is complete on disk
    // before the server reads it.
    std::ofstream(folder.File("seed.json")) << seed.dump();
    server = std::make_unique<ServerHarness>(db, folder.File("seed.json"));
    ASSERT_TRUE(server->Ok()) << server->Error();
    auto client = server->Client();
    const std::string orderSn = Create(client, 1003);
    ASSERT_FALSE(orderSn.empty());
    EXPECT_EQ(Code(Report(client, orderSn, 1)), 200);
    EXPECT_EQ(Status(Report(client, orderSn, 4)), 500);
    // The table holds only this test's order, so the query needs no condition. Status 1 is what
    // the report before the failing one left.
    EXPECT_EQ(server->Value("SELECT status FROM orders"), "1");
}

TEST_P(OrderServiceTest, OrderCreationRefusesUnknownGoodsAndMalformedBodies)
{
    KORVEL_START_SERVER();
    auto client = server->Client();
    // The body is well formed and only the goods are unknown, hence 404 and not 400.
    EXPECT_EQ(Code(client.Post("/mini/order/unifyCreateOrder", R"({"actionId":"77","count":"1"})", "application/json")), 404);
    // In turn: not an object, no action id, an action id that is not a number, a count of zero,
    // userInfo that is not Base64, and a currency that is not text.
    for (const char* body : {"[]", R"({"count":"1"})", R"({"actionId":"x"})", R"({"actionId":"1001","count":"0"})",
                             R"({"actionId":"1001","userInfo":"%%%"})", R"({"actionId":"1001","currency":5})"})
        EXPECT_EQ(Status(client.Post("/mini/order/unifyCreateOrder", body, "application/json")), 400) << body;
}

INSTANTIATE_TEST_SUITE_P(Backends, OrderServiceTest, ::testing::Values("sqlite", "postgresql"), BackendName);

} // namespace
} // namespace korvel::server::testing

/*
 * Checks what the subscription service sends for a push or a cancel, and what it logs about the
 * answer. Send and Cancel take no callbacks here, so the tests let the traffic settle and then
 * read the recorded requests and the captured log. The two consent calls do take callbacks, but
 * with this editor as the platform they only write to the log.
 */
#include "sdk/online/SubscribeManager.h"

#include "base/Log.h"
#include "engine/core/SceneObject.h"
#include "sdk/online/OnlineServices.h"
#include "sdk/platform/KVEditor.h"
#include "tests/sdk/SdkFixture.h"

namespace KorvelSDK
{
namespace
{
using Json = nlohmann::ordered_json;

class SubscribeManagerTest : public sdktest::SdkFixture
{
protected:
    void SetUp() override
    {
        SdkFixture::SetUp();
        Server().Set("/mini/subscribe/subscribeMessage", R"({"code":200,"msg":"ok"})");
        Server().Set("/mini/subscribe/cancelSubscribe", R"({"code":200,"msg":"ok"})");
        editor = engine::SceneObject::Create("KorvelSDK")->AddComponent<KVEditor>();
        editor->Init();
        Manager().SetSDK(editor);
    }
    void TearDown() override
    {
        ShutdownOnlineServices();
        SdkFixture::TearDown();
    }
    KVEditor* editor = nullptr;
};

TEST_F(SubscribeManagerTest, APushCarriesItsDataAsTheTextOfAnObjectOfValues)
{
    // The capture has to exist before the call, since the result shows up only in the log.
    base::LogCapture log;
    const std::vector<std::pair<std::string, std::string>> dict{{"character_string1", "15/15"},
                                                                {"thing2", "体力已满"}};
    SubscribeManager::Instance().Send("tmpl-1", dict, 5);
    Settle();
    const auto sent = Server().RequestsTo("/mini/subscribe/subscribeMessage");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "POST");
    const Json body = Json::parse(sent[0].body);
    std::vector<std::string> members;
    for (const auto& [key, value] : body.items())
        members.push_back(key);
    EXPECT_EQ(members, (std::vector<std::string>{"template_id", "data", "expire", "messageType"}));
    EXPECT_EQ(body["template_id"], "tmpl-1");
    ASSERT_TRUE(body["data"].is_string());
    // "data" is a string that itself holds JSON, hence the second parse. Each pair of the input
    // becomes a member with its text wrapped in a "value" object.
    EXPECT_EQ(Json::parse(body["data"].get<std::string>()),
              Json::parse(R"({"character_string1":{"value":"15/15"},"thing2":{"value":"体力已满"}})"));
    // The number 5 passed to Send travels as text, like the message type.
    EXPECT_EQ(body["expire"], "5");
    EXPECT_EQ(body["messageType"], "1");
    EXPECT_EQ(sent[0].Header("platform"), editor->GetPlatform());
    EXPECT_TRUE(log.Contains(R"(SubscribeManager.Push.suc:{"code":200,"msg":"ok"})"));
}

TEST_F(SubscribeManagerTest, ACancelSendsExactlyTheTemplateAndTheMessageType)
{
    SubscribeManager::Instance().Cancel("tmpl-2");
    Settle();
    const auto sent = Server().RequestsTo("/mini/subscribe/cancelSubscribe");
    ASSERT_EQ(sent.size(), 1u);
    // Compares the raw text, so an added member or a changed order fails too.
    EXPECT_EQ(sent[0].body, R"({"template_id":"tmpl-2","messageType":"1"})");
}

TEST_F(SubscribeManagerTest, ARefusedOrBrokenAnswerIsLoggedAsAnError)
{
    // A refusal inside a 200 answer, a body that is not JSON, and a 503 must all end in the same
    // error line, with the body as it was received.
    for (const auto& [answer, status] : std::vector<std::pair<std::string, int>>{
             {R"({"code":400,"msg":"no consent"})", 200}, {"garbage", 200}, {"down", 503}})
    {
        Server().Set("/mini/subscribe/cancelSubscribe", answer, status);
        // A new capture for each round, so a line logged for an earlier answer cannot satisfy this
        // one.
        base::LogCapture log;
        SubscribeManager::Instance().Cancel("t");
        Settle();
        EXPECT_TRUE(log.Contains("SubscribeManager.Cancel.error:" + answer)) << answer;
        EXPECT_FALSE(log.Contains("SubscribeManager.Cancel.suc")) << answer;
    }
}

TEST_F(SubscribeManagerTest, ConsentRequestsOnThePhoneOnlyLog)
{
    base::LogCapture log;
    int called = 0;
    const auto count = [&](const std::string&) { ++called; };
    SubscribeManager::Instance().RequestSubscribeMessage({"t"}, count, count);
    SubscribeManager::Instance().HasVersionUpdate(count, count);
    // Gives a delayed callback or request some frames to appear before the checks that there was
    // none.
    Frames(5);
    EXPECT_EQ(called, 0);
    EXPECT_TRUE(log.Contains("SubscribeManager.RequestSubscribeMessage"));
    EXPECT_TRUE(Server().Requests().empty());
}

} // namespace
} // namespace KorvelSDK

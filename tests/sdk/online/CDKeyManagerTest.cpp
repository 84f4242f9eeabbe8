/*
 * Drives code redemption through CDKeyManager against a local HTTP server and checks what the
 * caller, the event listeners and the server see. A test sets the answer for the redeem path, and
 * Redeem sends one code, waits for a callback and returns what came back. The request count then
 * shows whether the code left the device at all. The SDK component must be handed to the manager
 * before the first request, because the expected request carries its uuid, openId and platform.
 */
#include "sdk/online/CDKeyManager.h"

#include "engine/core/Preferences.h"

#include <optional>

#include "engine/core/SceneObject.h"
#include "sdk/core/SDKEvent.h"
#include "sdk/online/OnlineServices.h"
#include "sdk/platform/KVEditor.h"
#include "tests/sdk/SdkFixture.h"

namespace KorvelSDK
{
namespace
{
constexpr const char* PATH = "/kv/redeem/updateStatus";

class CDKeyManagerTest : public sdktest::SdkFixture
{
protected:
    void SetUp() override
    {
        SdkFixture::SetUp();
        Server();
        editor = engine::SceneObject::Create("KorvelSDK")->AddComponent<KVEditor>();
        editor->Init();
        Manager().SetSDK(editor);
    }
    void TearDown() override
    {
        // The online services go down first, while the base fixture they were used with still
        // stands.
        ShutdownOnlineServices();
        SdkFixture::TearDown();
    }

    // Both callbacks raise the same counter, so a code answered twice, or with data and an error
    // together, shows up as answers = 2.
    struct Outcome
    {
        int answers = 0;
        std::optional<RedeemCodeData> data;
        std::optional<KVCdkeyError> error;
    };
    // The callbacks write to a local by reference, so this must not return while an answer may
    // still come. RunUntil waits for the first one, and Settle gives a surplus one time to arrive
    // before the count is checked.
    Outcome Redeem(const std::string& code)
    {
        Outcome outcome;
        CDKeyManager::GetInstance().ReqCdkey(
            code,
            [&](const RedeemCodeData& data) {
                ++outcome.answers;
                outcome.data = data;
            },
            [&](KVCdkeyError error) {
                ++outcome.answers;
                outcome.error = error;
            });
        EXPECT_TRUE(RunUntil([&] { return outcome.answers > 0; }));
        Settle();
        EXPECT_EQ(outcome.answers, 1);
        return outcome;
    }

    KVEditor* editor = nullptr;
};

TEST_F(CDKeyManagerTest, TheCodesLengthDecidesWhetherItIsSent)
{
    // The server would accept any code here, so codeErr can only come from the length check on the
    // client.
    Server().Set(PATH, R"({"code":200,"msg":"","data":{"redeemStatus":0}})");
    EXPECT_EQ(Redeem("12345").error, KVCdkeyError::codeErr);
    EXPECT_EQ(Redeem("").error, KVCdkeyError::codeErr);
    EXPECT_EQ(Redeem(std::string(33, 'a')).error, KVCdkeyError::codeErr);
    EXPECT_TRUE(Server().RequestsTo(PATH).empty());
    EXPECT_TRUE(Redeem("123456").data);
    EXPECT_TRUE(Redeem(std::string(32, 'a')).data);
    // Lengths 0, 5 and 33 are refused locally; 6 and 32 are the accepted ends of the range, which
    // gives two requests.
    EXPECT_EQ(Server().RequestsTo(PATH).size(), 2u);
}

TEST_F(CDKeyManagerTest, ARedeemedCodeHandsItsRewardToTheCallerAndTheListeners)
{
    Server().Set(PATH, R"({"code":200,"msg":"ok","data":{"redeemCode":"GIFT-1","redeemStatus":0,)"
                       R"("goodsName":"coin","goodsNum":500,"expireEnd":"2027-01-01"}})");
    std::string heard;
    SDKEvent::ReqCdkeySuc.Subscribe([&](const std::string& data) { heard = data; });
    // The code holds characters that would break a query string if sent raw: & becomes %26, = %3D,
    // the space %20, # %23, and é its two UTF-8 bytes %C3%A9.
    const Outcome outcome = Redeem("GIFT&x=1 #é");
    ASSERT_TRUE(outcome.data);
    EXPECT_EQ(outcome.data->goodsName, "coin");
    EXPECT_EQ(outcome.data->goodsNum, 500);
    EXPECT_EQ(nlohmann::json::parse(heard)["goodsNum"], 500);

    const sdktest::Seen sent = Server().RequestsTo(PATH).at(0);
    EXPECT_EQ(sent.method, "GET");
    EXPECT_EQ(sent.target, "/kv/redeem/updateStatus?code=GIFT%26x%3D1%20%23%C3%A9&uuid=" + editor->GetUUID() +
                               "&openId=" + editor->GetOpenId());
    EXPECT_EQ(sent.Header("platform"), editor->GetPlatform());
    EXPECT_EQ(screens->loadingShown, 1);
    EXPECT_EQ(screens->loadingHidden, 1);

    // The server answers a repeat soon after as the first use; this installation granted it already,
    // also after a restart. The store keeps a digest, not the code.
    CDKeyManager::Shutdown();
    const Outcome again = Redeem("GIFT&x=1 #é");
    EXPECT_FALSE(again.data);
    EXPECT_EQ(again.error, KVCdkeyError::hasUsed);
    EXPECT_EQ(nlohmann::json::parse(heard)["goodsNum"], 500);
    EXPECT_EQ(engine::Preferences::GetString(CDKeyManager::GRANTED_KEY).find("GIFT"), std::string::npos);
}

TEST_F(CDKeyManagerTest, EachAnswerEndsInItsReasonAndTheLoadingAlertIsHiddenEveryTime)
{
    struct Case
    {
        const char* answer;
        int status;
        KVCdkeyError expected;
    };
    // The outer number is the HTTP status, and "code" is the service's own verdict inside the
    // body. Under HTTP 200, code 403 or absent data counts as used, while code 500, unreadable
    // JSON or a text goodsNum counts as a request error.
    const Case cases[] = {
        {R"({"code":200,"msg":"","data":{"redeemStatus":1}})", 200, KVCdkeyError::hasUsed},
        {R"({"code":200,"msg":""})", 200, KVCdkeyError::hasUsed},
        {R"({"code":403,"msg":"refused"})", 200, KVCdkeyError::hasUsed},
        {R"({"code":500,"msg":"database down"})", 200, KVCdkeyError::reqErr},
        {"server error", 500, KVCdkeyError::reqErr},
        {"not json", 200, KVCdkeyError::reqErr},
        {R"({"code":200,"data":{"goodsNum":"many"}})", 200, KVCdkeyError::reqErr},
    };
    int heard = 0;
    SDKEvent::ReqCdkeySuc.Subscribe([&](const std::string&) { ++heard; });
    int index = 0;
    for (const Case& c : cases)
    {
        Server().Set(PATH, c.answer, c.status);
        // The same code can serve every case because none of these answers grants it; a granted
        // one would be refused as used from then on.
        EXPECT_EQ(Redeem("ABCDEF").error, c.expected) << c.answer;
        ++index;
        // The counter runs on across the cases, so it has to equal the number of codes tried so
        // far.
        EXPECT_EQ(screens->loadingHidden, index) << c.answer;
    }
    EXPECT_EQ(heard, 0);
}

TEST_F(CDKeyManagerTest, ANetworkFailureIsARequestError)
{
    server.reset();  // nothing listens there any more
    EXPECT_EQ(Redeem("ABCDEF").error, KVCdkeyError::reqErr);
    EXPECT_EQ(screens->loadingHidden, 1);
}

} // namespace
} // namespace KorvelSDK

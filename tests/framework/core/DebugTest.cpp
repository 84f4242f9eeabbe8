/*
 * Checks that debug lines reach the host log with the prefix and level of their channel, that the
 * switches silence them, and that identifying values are masked on the way. A line has to pass its
 * layer's switch and the host's switch before a sink or capture receives it. The switches are
 * static, so the fixture turns them on again after each test. The masking rules are also tested
 * alone, on plain strings.
 */
#include "framework/core/utility/Debug.h"

#include <gtest/gtest.h>

#include "base/Log.h"
#include "framework/core/utility/LogRedaction.h"

using KorvelFramework::Utility::Debug;
using KorvelFramework::Utility::LogRedaction;

namespace
{
// Restores the layer switches and the host's switch whatever a test did.
class DebugTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        Debug::IsLogFM = Debug::IsLogSDK = Debug::IsLogGame = true;
        base::Log::SetEnabled(true);
    }
    // Writes one line on each channel in a fixed order, which the expected lists of the tests
    // follow.
    void WriteAll()
    {
        Debug::LogFM("fm");
        Debug::LogSDK("sdk");
        Debug::Log("game");
        Debug::LogWarning("warn");
        Debug::LogError("err");
    }
};
} // namespace

TEST_F(DebugTest, EachChannelWritesItsPrefixAndSeverity)
{
    std::vector<std::pair<base::LogLevel, std::string>> lines;
    // A sink receives the level along with the text, which the captured lines used elsewhere do
    // not show.
    base::Log::SetSink([&](base::LogLevel level, std::string_view text) { lines.emplace_back(level, text); });
    WriteAll();
    // The sink refers to the local vector, so it is taken out before the vector goes.
    base::Log::SetSink({});
    const std::vector<std::pair<base::LogLevel, std::string>> expected = {
        {base::LogLevel::Info, "KVFM.fm"},        {base::LogLevel::Info, "KVSDK.sdk"},
        {base::LogLevel::Info, "KV.game"},        {base::LogLevel::Warning, "KV.warn"},
        {base::LogLevel::Error, "KV.err"},
    };
    EXPECT_EQ(lines, expected);
}

TEST_F(DebugTest, LayerSwitchesSilenceTheirOwnLines)
{
    base::LogCapture capture;
    Debug::IsLogSDK = false;
    WriteAll();
    EXPECT_EQ(capture.Lines(), (std::vector<std::string>{"KVFM.fm", "KV.game", "KV.warn", "KV.err"}));
    capture.Clear();
    Debug::IsLogSDK = true;
    Debug::IsLogGame = false;
    WriteAll();
    // The game switch covers warnings and errors too, not just plain game lines.
    EXPECT_EQ(capture.Lines(), (std::vector<std::string>{"KVFM.fm", "KVSDK.sdk"}));
}

TEST_F(DebugTest, HostSwitchAndReleaseSilenceEverything)
{
    base::LogCapture capture;
    base::Log::SetEnabled(false);
    WriteAll();
    EXPECT_TRUE(capture.Lines().empty());
    // Turned on again first, so that the silence after Release is due to Release alone.
    base::Log::SetEnabled(true);
    Debug::Release();
    WriteAll();
    EXPECT_TRUE(capture.Lines().empty());
}

TEST_F(DebugTest, SecretsAreMaskedInEveryChannel)
{
    base::LogCapture capture;
    // Masking replaces the value and keeps the name and the quotes, so the line still reads as the
    // same JSON; Content-Type comes out as it went in.
    Debug::LogSDK(R"(login header:{"Content-Type":"application/json","openid":"o-123","uuid":"u-9","umid":"m-1",)"
                  R"("userTag":"vip","device":""})");
    // In a URL a masked value ends at the next ampersand, so status and channel stay readable
    // between and after the masked ones.
    Debug::LogFM("HttpManager.Get.done = https://x/mini/order/updateOrderStatus?orderSn=7&status=1&sign=abc123&channel=3 "
                 "result:");
    ASSERT_EQ(capture.Lines().size(), 2u);
    EXPECT_EQ(capture.Lines()[0], R"(KVSDK.login header:{"Content-Type":"application/json","openid":"***","uuid":"***",)"
                                  R"("umid":"***","userTag":"***","device":""})");
    EXPECT_EQ(capture.Lines()[1], "KVFM.HttpManager.Get.done = "
                                  "https://x/mini/order/updateOrderStatus?orderSn=***&status=1&sign=***&channel=3 result:");
}

TEST_F(DebugTest, AHugeLineIsCutAndStillMasked)
{
    base::LogCapture capture;
    Debug::LogFM("HttpManager.Get.url = " + std::string(5 * 1024 * 1024, 'h') + "?uuid=u-1");
    // The line above has its id 5 MiB in, far beyond the size limit; this one has it about 4 KiB
    // in, where a cut could leave half an id that no longer looks like a whole value.
    Debug::LogFM("HttpManager.Get.url = http://h/" + std::string(4040, 'p') + "?uuid=u-12345678");
    ASSERT_EQ(capture.Lines().size(), 2u);
    for (const std::string& line : capture.Lines())
    {
        EXPECT_LE(line.size(), base::Log::MAX_LINE_BYTES);
        // Both ids begin with u-1, so even a fragment left by the cut would be found.
        EXPECT_EQ(line.find("u-1"), std::string::npos);
    }
}

TEST(LogRedactionTest, Cases)
{
    // Each pair is an input and its expected result. Names match whole and in any letter case:
    // OpenId is masked, but design stays although it ends in sign. An escaped quote does not end a
    // value, and a bare number is masked without gaining quotes. The name code is masked in a
    // query but kept in a JSON answer. A data value is masked when it is a string, while an object
    // under data is searched field by field. Text with an unclosed quote comes back unchanged.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"nothing to hide", "nothing to hide"},
        {R"({"sign": "x\"y", "a":"b"})", R"({"sign": "***", "a":"b"})"},
        {R"({"OpenId":"A"})", R"({"OpenId":"***"})"},
        {R"({"uuid":12345,"n":1})", R"({"uuid":***,"n":1})"},
        {R"({"name":"openid","x":"uuid"})", R"({"name":"openid","x":"uuid"})"}, // values that look like names
        {"a?sign=1", "a?sign=***"},
        {"https://h:1/kv/redeem/updateStatus?code=GIFT1&uuid=u-1&openId=o-1 loop = 0",
         "https://h:1/kv/redeem/updateStatus?code=***&uuid=***&openId=*** loop = 0"},
        {R"(x result:{"code":200,"msg":"","data":{"redeemCode":"GIFT1","goodsNum":5}})",
         R"(x result:{"code":200,"msg":"","data":{"redeemCode":"***","goodsNum":5}})"},  // the envelope's code stays
        {R"(getProvinceByIp result:{"code":200,"data":"[a,b,c]"})", R"(getProvinceByIp result:{"code":200,"data":"***"})"},
        {R"({"rankList":[{"city":"c","province":"p","value":"5"}]})",
         R"({"rankList":[{"city":"***","province":"***","value":"5"}]})"},
        {"check?idNum=110101&umid=m", "check?idNum=***&umid=***"},
        {"a?design=1&sign=2#f", "a?design=1&sign=***#f"},
        {R"("unterminated)", R"("unterminated)"},
    };
    for (const auto& [input, expected] : cases)
        EXPECT_EQ(LogRedaction::Redact(input), expected) << input;
}

#include "sdk/platform/jni/JniJavaBridge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "JvmEnvironment.h"
#include "engine/core/World.h"
#include "framework/ui/routine/RoutineManager.h"
#include "sdk/platform/common/NativeMessageReceiver.h"
#include "sdk/platform/jni/JniRuntime.h"
#include "sdk/platform/jni/JniText.h"

namespace KorvelSDK
{
namespace
{
using Testing::JavaHost;
using Testing::JvmEnvironment;

/// Records the messages it is handed and the thread they arrive on.
class RecordingReceiver : public NativeMessageReceiver
{
public:
    void OnNativeMessage(const std::string& method, const std::string& text) override
    {
        messages.push_back(method + ":" + text);
        threads.push_back(std::this_thread::get_id());
    }
    std::vector<std::string> messages;
    std::vector<std::thread::id> threads;
};

class JniJavaBridgeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(JvmEnvironment::VM(), nullptr);
        JvmEnvironment::TakeOutput();
        host.Reset();
    }
    // Checked JNI reports a pending exception left behind, or local references piling up, as a warning.
    void TearDown() override { EXPECT_EQ(JvmEnvironment::TakeOutput(), ""); }

    std::shared_ptr<AndroidJavaBridge> bridge = JniRuntime::Bridge();
    JavaHost host{bridge};
};

std::shared_ptr<JavaClass> Find(AndroidJavaBridge& bridge, const std::string& name)
{
    const base::Result<std::shared_ptr<JavaClass>> found = bridge.FindClass(name);
    EXPECT_TRUE(found.Ok()) << found.error;
    return found.Ok() ? *found.value : nullptr;
}

TEST_F(JniJavaBridgeTest, EveryArgumentAndReturnKindCrossesIntact)
{
    auto testHost = Find(*bridge, "com.util.TestHost");
    ASSERT_NE(testHost, nullptr);
    // Chinese text and a character outside the basic plane: the JNI "UTF" calls would garble the emoji.
    const std::string text = "玩家 \xF0\x9F\x98\x80 \"q\"";
    const JavaResult echoed = testHost->CallStatic("echo", JavaReturn::String, {true, -7, 300.0f, text});
    ASSERT_TRUE(echoed.ok) << echoed.error;
    EXPECT_EQ(echoed.text, "true|-7|300.0|" + text);

    auto jniUtil = Find(*bridge, "com.util.JniUtil");
    const JavaResult started = jniUtil->CallStatic("getStringValue", JavaReturn::Bool, {std::string("loginData")});
    ASSERT_TRUE(started.ok) << started.error;
    EXPECT_TRUE(started.flag);
    // A null String from Java reads as empty text.
    const JavaResult missing = jniUtil->CallStatic("getChannel", JavaReturn::String, {});
    ASSERT_TRUE(missing.ok) << missing.error;
    EXPECT_EQ(missing.text, "");
    EXPECT_EQ(host.TakeCalls(), "JniUtil.getStringValue(loginData)\ngetChannel()");
}

// Method ids are kept per name and signature: one name with two signatures calls the right one each
// time, in either order and again.
TEST_F(JniJavaBridgeTest, OneNameWithTwoSignaturesCallsTheRightMethodEachTime)
{
    auto testHost = Find(*bridge, "com.util.TestHost");
    ASSERT_NE(testHost, nullptr);
    const std::vector<std::pair<std::vector<JavaArg>, std::string>> calls = {
        {{std::string("seven")}, "text seven"},
        {{7}, "number 7"},
        {{std::string("again")}, "text again"},
        {{-1}, "number -1"},
    };
    for (const auto& [args, expected] : calls)
    {
        const JavaResult result = testHost->CallStatic("describe", JavaReturn::String, args);
        ASSERT_TRUE(result.ok) << result.error;
        EXPECT_EQ(result.text, expected);
    }
}

TEST_F(JniJavaBridgeTest, MissingClassesMethodsAndThrowsAreFailuresThatLeaveNothingPending)
{
    const base::Result<std::shared_ptr<JavaClass>> missing = bridge->FindClass("com.util.NoSuchHostClass");
    EXPECT_FALSE(missing.Ok());
    EXPECT_NE(missing.error.find("NoClassDefFoundError"), std::string::npos) << missing.error;

    auto jsUtil = Find(*bridge, "com.util.JsUtil");
    const JavaResult noMethod = jsUtil->CallStatic("callPay", JavaReturn::Void, {std::string("wrong type")});
    EXPECT_FALSE(noMethod.ok);
    EXPECT_NE(noMethod.error.find("callPay(Ljava/lang/String;)V"), std::string::npos) << noMethod.error;
    EXPECT_NE(noMethod.error.find("NoSuchMethodError"), std::string::npos) << noMethod.error;

    host.Script("callPay", "deny");
    const JavaResult denied = jsUtil->CallStatic("callPay", JavaReturn::Void, {7});
    EXPECT_FALSE(denied.ok);
    EXPECT_EQ(denied.error, "java.lang.SecurityException: permission denied for callPay");
    host.Script("getHeader", "throw");
    const JavaResult thrown = jsUtil->CallStatic("getHeader", JavaReturn::String, {});
    EXPECT_FALSE(thrown.ok);
    EXPECT_EQ(thrown.text, "");
    EXPECT_EQ(thrown.error, "java.lang.IllegalStateException: host failure in getHeader");

    // The exceptions were cleared: the next call on the same thread works.
    host.Script("callPay", "never");
    EXPECT_TRUE(jsUtil->CallStatic("callPay", JavaReturn::Void, {7}).ok);
    EXPECT_EQ(host.TakeCalls(), "callPay(7)\ngetHeader()\ncallPay(7)");
}

TEST_F(JniJavaBridgeTest, ManyCallsLeaveNoLocalReferencesBehind)
{
    // Checked JNI warns once the thread holds more live local references than it planned for (16), so
    // a call that leaked one string per call would show up in the VM's output within a few rounds.
    auto testHost = Find(*bridge, "com.util.TestHost");
    host.Set("channel", "kv-channel");
    auto jniUtil = Find(*bridge, "com.util.JniUtil");
    for (int i = 0; i < 200; ++i)
    {
        ASSERT_EQ(testHost->CallStatic("echo", JavaReturn::String, {false, i, 0.5f, std::string("x")}).text,
                  "false|" + std::to_string(i) + "|0.5|x");
        ASSERT_EQ(jniUtil->CallStatic("getChannel", JavaReturn::String, {}).text, "kv-channel");
        ASSERT_FALSE(jniUtil->CallStatic("noSuchMethod", JavaReturn::Void, {}).ok);
    }
}

TEST_F(JniJavaBridgeTest, MessagesFromJavaThreadsReachTheMainThreadOnTheNextFrame)
{
    engine::World world;
    ASSERT_NE(KorvelFramework::RoutineManager::Instance().GetRunObject(), nullptr); // drains the queue
    auto* receiver = engine::SceneObject::Create("androidReceiverObj")->AddComponent<RecordingReceiver>();
    host.Script("callPay", "later", "{\"code\":2200,\"flag\":1}");
    auto jsUtil = Find(*bridge, "com.util.JsUtil");
    ASSERT_TRUE(jsUtil->CallStatic("callPay", JavaReturn::Void, {2200}).ok);
    host.ReleaseLaterAndJoin(); // sent from the host's own thread, which has ended now
    host.Send("nobodyHere", "ReceiverResult", "{}");
    host.Send("androidReceiverObj", "ReceiverResult", "玩家 \xF0\x9F\x98\x80");
    EXPECT_TRUE(receiver->messages.empty()); // nothing runs on the caller's thread

    world.Tick(0.02);
    ASSERT_EQ(receiver->messages.size(), 2u);
    EXPECT_EQ(receiver->messages[0], "ReceiverResult:{\"code\":2200,\"flag\":1}");
    EXPECT_EQ(receiver->messages[1], "ReceiverResult:玩家 \xF0\x9F\x98\x80");
    EXPECT_EQ(receiver->threads[0], std::this_thread::get_id());
}

TEST_F(JniJavaBridgeTest, MessagesFromManyJavaThreadsAtOnceAreAllDelivered)
{
    engine::World world;
    ASSERT_NE(KorvelFramework::RoutineManager::Instance().GetRunObject(), nullptr);
    auto* receiver = engine::SceneObject::Create("floodReceiver")->AddComponent<RecordingReceiver>();
    auto testHost = Find(*bridge, "com.util.TestHost");
    constexpr int THREADS = 8;
    constexpr int EACH = 250;
    ASSERT_TRUE(testHost->CallStatic("flood", JavaReturn::Void, {std::string("floodReceiver"), THREADS, EACH}).ok);
    world.Tick(0.02);
    ASSERT_EQ(receiver->messages.size(), static_cast<std::size_t>(THREADS * EACH));
    std::vector<bool> seen(THREADS * EACH, false);
    for (const std::string& message : receiver->messages)
        seen.at(std::stoul(message.substr(message.find(':') + 1))) = true;
    EXPECT_EQ(std::count(seen.begin(), seen.end(), false), 0);
}

TEST(JniText, MalformedUtf8BecomesReplacementCharacters)
{
    EXPECT_EQ(JniText::Utf8ToUtf16("a\xC3"), u"a\uFFFD");          // cut short
    EXPECT_EQ(JniText::Utf8ToUtf16("\xC0\xAF"), u"\uFFFD\uFFFD");  // overlong
    EXPECT_EQ(JniText::Utf8ToUtf16("\xED\xA0\x80"), u"\uFFFD\uFFFD\uFFFD"); // a surrogate written as UTF-8
    EXPECT_EQ(JniText::Utf16ToUtf8(u"x\xD800y"), "x\xEF\xBF\xBDy"); // a lone surrogate from Java
    EXPECT_EQ(JniText::Utf16ToUtf8(JniText::Utf8ToUtf16("\xF0\x9F\x98\x80")), "\xF0\x9F\x98\x80");
}

} // namespace
} // namespace KorvelSDK

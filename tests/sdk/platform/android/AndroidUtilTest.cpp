/*
 * Checks how the Android platform behaves when its Java side cannot be reached, either because the
 * process has no VM or because one host class is not found. KVAndroid's calls go through the
 * AndroidUtil singleton, which finds classes through a bridge; a test can replace that bridge with
 * a fake that records the calls. In both cases the caller has to get a failure at once, so the
 * checks need no waiting.
 */
#include "sdk/platform/android/AndroidUtil.h"

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "sdk/core/KV.h"
#include "sdk/platform/android/KVAndroid.h"

namespace KorvelSDK
{
namespace
{
/// A host whose classes exist or not, as the test says; every call it gets succeeds and is recorded.
class FakeBridge : public AndroidJavaBridge
{
public:
    // Stands for a host class that was found. Calls are noted in the bridge's list as
    // "class.method", so the bridge must outlive the objects it hands out.
    class FakeClass : public JavaClass
    {
    public:
        FakeClass(FakeBridge& b, std::string n) : bridge(b), name(std::move(n)) {}
        JavaResult CallStatic(const std::string& method, JavaReturn, const std::vector<JavaArg>&) override
        {
            bridge.calls.push_back(name + "." + method);
            JavaResult result;
            result.ok = true;
            return result;
        }

    private:
        FakeBridge& bridge;
        std::string name;
    };

    base::Result<std::shared_ptr<JavaClass>> FindClass(const std::string& dottedName) override
    {
        using Found = base::Result<std::shared_ptr<JavaClass>>;
        // The name must match in full, package included; other classes are still found, so one
        // class can fail alone.
        if (dottedName == missing)
            return Found::Failure("java.lang.NoClassDefFoundError: " + dottedName);
        return Found::Success(std::make_shared<FakeClass>(*this, dottedName));
    }

    std::string missing;
    std::vector<std::string> calls;
};

class AndroidUtilTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        android = engine::SceneObject::Create("KorvelSDK")->AddComponent<KVAndroid>();
        android->Init();
    }
    void TearDown() override
    {
        KV::Shutdown();
        // The bridge belongs to this singleton, so ending it keeps a fake set by one test from
        // reaching the next.
        AndroidUtil::Shutdown();
    }

    // As a member it is built before SetUp runs, so the world is there when the scene object is
    // created.
    engine::World world;
    KVAndroid* android = nullptr;
    std::vector<std::string> heard;
};

TEST_F(AndroidUtilTest, WithoutAVmEveryCallFailsAtOnce)
{
    ASSERT_FALSE(AndroidUtil::Instance().HasBridge()); // this test binary has no VM
    android->ShowReward("s", [&] { heard.push_back("reward"); }, [&] { heard.push_back("no reward"); });
    android->ShowInters([&](bool shown) { heard.push_back(shown ? "inters" : "no inters"); }, "s");
    android->CallPay(5, nullptr, [&](const std::string& e) { heard.push_back("pay: " + e); });
    android->DeliverySuc({}, nullptr, [&](const std::string& e) { heard.push_back("delivery: " + e); });
    android->CheckReplenishment(nullptr, [&](const std::string& e) { heard.push_back("check: " + e); });
    android->GetOnLineData(nullptr, [&](const std::string& e) { heard.push_back("login: " + e); });
    // One list collects the answers in the order of the calls, so a missing, repeated or late
    // answer shows up as a difference. The two ad calls report failure without a text, and the
    // login has a message of its own.
    EXPECT_EQ(heard, (std::vector<std::string>{"no reward", "no inters", "pay: no native layer in this process",
                                               "delivery: no native layer in this process",
                                               "check: no native layer in this process",
                                               "login: AndroidUtil.GetLoginData == null"}));
    EXPECT_EQ(android->GetPlatformString(), "");
    EXPECT_EQ(android->GetUUID().size(), 32u); // the SDK's own identifier
}

TEST_F(AndroidUtilTest, AMissingHostClassFailsItsCallsWithTheLookupError)
{
    auto bridge = std::make_shared<FakeBridge>();
    bridge->missing = "com.util.JniUtil";
    AndroidUtil& util = AndroidUtil::Instance();
    util.SetBridge(bridge);
    std::string error;
    // The lookup fails before a method is called: the result falls back to false, and the bridge's
    // error reaches the caller unchanged.
    EXPECT_FALSE(util.GetBoolValue("loginData", &error));
    EXPECT_EQ(error, "java.lang.NoClassDefFoundError: com.util.JniUtil");
    util.CallAndroid(AndroidUtil::ACTION_BANNER_SHOW); // the other class still works
    // The one recorded call is the one to the class that was found; the failed lookup left no
    // entry.
    EXPECT_EQ(bridge->calls, std::vector<std::string>{"com.util.JsUtil.callAndroid"});
}

} // namespace
} // namespace KorvelSDK

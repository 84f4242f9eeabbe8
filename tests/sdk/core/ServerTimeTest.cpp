/*
 * Checks the synchronised clock against a scripted `/tool/time` answer and a device time fixed by
 * the fixture. A test sets the answer before it first touches `ServerTime::Instance()`, because
 * that first use already sends a request, and calls `Settle()` before it reads `Now()`. Time
 * passes only through `Step`, which takes seconds of frames, so a sync period costs no waiting.
 */
#include "sdk/core/ServerTime.h"

#include "framework/core/FrameworkEvent.h"
#include "tests/sdk/SdkFixture.h"

namespace KorvelSDK
{
namespace
{
using Clock = std::chrono::system_clock;

class ServerTimeTest : public sdktest::SdkFixture
{
protected:
    void SetUp() override
    {
        SdkFixture::SetUp();
        KorvelFramework::Utility::WallClock::SetDeviceTime([this] { return local; });
    }

    void Answer(const std::string& body) { Server().Set("/tool/time", body); }
    static std::string At(Clock::time_point time)
    {
        // The answer carries milliseconds since the epoch as a bare number: 1'800'000'000 seconds
        // become 1800000000000.
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
        return R"({"code":200,"msg":"ok","data":)" + std::to_string(ms) + "}";
    }
    std::size_t Asked() { return Server().RequestsTo("/tool/time").size(); }

    Clock::time_point local = Clock::time_point(std::chrono::seconds(1'800'000'000));
};

TEST_F(ServerTimeTest, FollowsTheServerAndAdvancesByWholeSecondsOfFrames)
{
    const Clock::time_point ahead = local + std::chrono::hours(1);
    Answer(At(ahead));
    ServerTime& clock = ServerTime::Instance();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(clock.Now(), ahead);
    // Of 1.9 seconds of frames only the whole second shows in `Now()`.
    clock.Step(1.9f);
    EXPECT_EQ(clock.Now(), ahead + std::chrono::seconds(1));
    // With the setting off, `Now()` gives the device time even though a server time has arrived.
    SDKConfig::UseServerTime = false;
    EXPECT_EQ(clock.Now(), local);
}

TEST_F(ServerTimeTest, ResynchronisesEveryPeriodFromTheSendingAndOnResume)
{
    Answer(R"({"code":500})");
    ServerTime& clock = ServerTime::Instance();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Asked(), 1u);
    clock.Step(ServerTime::SYNC_PERIOD - 1.0f);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Asked(), 1u); // a failed request is not retried sooner
    const Clock::time_point later = local + std::chrono::minutes(10);
    Answer(At(later));
    // This completes the period exactly: SYNC_PERIOD - 1 and 1 make one SYNC_PERIOD since the
    // first request was sent.
    clock.Step(1.0f);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Asked(), 2u);
    EXPECT_EQ(clock.Now(), later);

    // Frames stand still while paused: resuming asks the server again.
    const Clock::time_point resumed = later + std::chrono::minutes(30);
    Answer(At(resumed));
    KorvelFramework::FrameworkEvent::HostApplicationPause.Invoke(true);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Asked(), 2u);
    KorvelFramework::FrameworkEvent::HostApplicationPause.Invoke(false);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Asked(), 3u);
    EXPECT_EQ(clock.Now(), resumed);
}

TEST_F(ServerTimeTest, BadAnswersKeepTheLocalClock)
{
    for (const char* body : {R"({"code":200,"msg":"no time"})", R"({"code":404,"data":5})", "not json",
                             R"({"code":200,"data":"soon"})"})
    {
        Answer(At(local + std::chrono::hours(5)));
        ServerTime::Instance();
        ASSERT_TRUE(Settle());
        // The clock now stands five hours and three seconds ahead, so a bad answer has to drop
        // both the server time and the counted frames to match `local`.
        ServerTime::Instance().Step(3.0f);
        Answer(body);
        ServerTime::Instance().RequestTime();
        ASSERT_TRUE(Settle());
        EXPECT_EQ(ServerTime::Instance().Now(), local) << body;
        // A fresh instance for the next body, which again starts from a good answer.
        ServerTime::Shutdown();
    }
}
} // namespace
} // namespace KorvelSDK

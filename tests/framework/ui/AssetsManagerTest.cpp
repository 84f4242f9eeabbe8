/*
 * Loads files through the assets manager, over HTTP from a loopback server and from the test's own
 * streaming assets folder. Answers come through callbacks after the call has returned, so each
 * test runs frames before it looks at them. A failed load must call back too, with `success`
 * false.
 */
#include "framework/ui/assets/AssetsManager.h"

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "base/Log.h"
#include "framework/core/http/HttpManager.h"
#include "tests/framework/core/LoopbackServer.h"
#include "tests/framework/ui/FrameworkUiFixture.h"

using namespace KorvelFramework;

namespace
{
class AssetsManagerTest : public uitest::FrameworkUiFixture
{
};
} // namespace

TEST_F(AssetsManagerTest, AWebFileArrivesAsTextAndBytesAndAFailureStillAnswers)
{
    sinkhaven_test::LoopbackServer server;
    base::LogCapture capture;
    std::vector<LoadWebFileResult> results;
    AssetsManager::Instance().LoadWebFile(server.Url("/binary"), [&](const LoadWebFileResult& r) { results.push_back(r); });
    // A result object passed in carries the caller's settings, here the time-out and the progress
    // callback. The load without one logs a time-out of 5, this one 3.
    auto mine = std::make_shared<LoadWebFileResult>();
    mine->timeout = 3;
    std::vector<float> progress;
    mine->onProgressChange = [&](float p) { progress.push_back(p); };
    AssetsManager::Instance().LoadWebFile(server.Url("/missing"), mine, [&](const LoadWebFileResult& r) { results.push_back(r); });
    // Gives up after 10 s, so the size is asserted before the results are indexed.
    PumpUntil([&] { return results.size() == 2; });
    ASSERT_EQ(results.size(), 2u);
    // The two answers may come in either order, so they are told apart by the four bytes of the
    // binary file.
    const LoadWebFileResult& binary = results[0].data.size() == 4 ? results[0] : results[1];
    const LoadWebFileResult& missing = results[0].data.size() == 4 ? results[1] : results[0];
    EXPECT_TRUE(binary.success);
    // The zero in second place shows that the data is not cut off at a null byte.
    EXPECT_EQ(binary.data, (std::vector<std::uint8_t>{1, 0, 2, 255}));
    EXPECT_FALSE(missing.success);
    EXPECT_EQ(missing.text, R"({"code":404,"msg":"no such level"})");
    // Progress is reported once, at 1.0, although this load ends in a 404.
    EXPECT_EQ(progress, (std::vector<float>{1.0f}));
    EXPECT_TRUE(capture.Contains("KVFM.+++++++++TimeOut:5"));
    EXPECT_TRUE(capture.Contains("KVFM.+++++++++TimeOut:3"));
}

TEST_F(AssetsManagerTest, AStreamingAssetIsReadOnALaterFrame)
{
    WriteData("StreamingAssets/notes.txt", "hello");
    std::optional<LoadWebFileResult> result;
    AssetsManager::Instance().LoadWebFile("file://" + AssetsManager::GetStreamingAssetsPath("notes.txt"),
                                          [&](const LoadWebFileResult& r) { result = r; });
    EXPECT_FALSE(result.has_value());
    Frames(2);
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->success);
    EXPECT_EQ(result->text, "hello");
    result.reset();
    AssetsManager::Instance().LoadWebFile(AssetsManager::GetStreamingAssetsPath("none.txt"),
                                          [&](const LoadWebFileResult& r) { result = r; });
    Frames(2);
    ASSERT_TRUE(result.has_value());
    EXPECT_FALSE(result->success);
}

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include <httplib.h>

#include "framework/core/FrameworkConfig.h"
#include "framework/core/http/HttpManager.h"

#include "base/Files.h"
#include "base/Log.h"
#include "gamekit/save/SaveController.h"
#include "game/flow/GameController.h"
#include "sdk/core/KV.h"
#include "sdk/core/KVSDKManager.h"
#include "sdk/core/StoragerManager.h"
#include "sdk/core/SDKEvent.h"
#include "sdk/core/config/KVEditorConfig.h"
#include "tests/game/SessionFixture.h"

namespace game
{
namespace
{

/// A new install with cloud archives on: the game's start waits for the SDK's start-up chain, here
/// held up by a publisher server that answers nothing until the test lets it (then 404).
class GameControllerArchiveWaitTest : public testing::SessionFixture
{
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        server.set_keep_alive_max_count(1);
        server.Get(".*", [this](const httplib::Request&, httplib::Response& response) { Hold(response); });
        server.Post(".*", [this](const httplib::Request&, httplib::Response& response) { Hold(response); });
        const int port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        sdkPlatform = "KVEditor";
        KorvelSDK::KVEditorConfig::IsArchive = true;
        base = "http://127.0.0.1:" + std::to_string(port) + "/";
    }
    void TearDown() override
    {
        released = true;
        SessionFixture::TearDown();
        server.stop();
        thread.join();
    }
    void Start()
    {
        KorvelFramework::FrameworkConfig::BaseUrl = base;
        StartSession();
    }
    void Hold(httplib::Response& response)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!released && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        response.status = 404;
    }
    /// Frames until the SDK's start-up has ended (the held request answered).
    bool RunUntilStarted()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!KorvelSDK::KVSDKManager::Instance().IsInitComplete())
        {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            RunFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    httplib::Server server;
    std::thread thread;
    std::atomic<bool> released = false;
    std::string base;
};

TEST_F(GameControllerArchiveWaitTest, AStartUpThatNeverEndsHoldsTheGameOnlyUntilTheWaitIsOver)
{
    // No publisher server: the chain stops before its end, as an unreachable server leaves it.
    base::LogCapture log;
    Start();
    RunFrames(60);
    ASSERT_FALSE(KorvelSDK::KVSDKManager::Instance().IsInitComplete());
    EXPECT_FALSE(gamekit::SaveController::IsInitialised());
    RunFrames(21 * 60);
    EXPECT_TRUE(gamekit::SaveController::IsInitialised());
    EXPECT_TRUE(log.Contains("the SDK's start-up did not end in time"));
    released = true;
    EXPECT_TRUE(RunUntilStarted());
}

TEST_F(GameControllerArchiveWaitTest, TheEndOfTheStartUpRestoresTheArchivedProgressBeforeTheSaveIsRead)
{
    Start();
    RunFrames(5);
    ASSERT_FALSE(KorvelSDK::KVSDKManager::Instance().IsInitComplete());
    ASSERT_FALSE(gamekit::SaveController::IsInitialised());
    // What the archive step leaves in the store: the player's level.
    KorvelSDK::KV::Storager().SetString("save_records", R"(["Level Id"])");
    // The list above names the record, and the record's own key is "save_record:" plus that name.
    // A save read too early would miss it and start at level 0.
    KorvelSDK::KV::Storager().SetString("save_record:Level Id", R"({"value":6})");
    released = true;
    ASSERT_TRUE(RunUntilStarted());
    RunFrames(5);
    ASSERT_TRUE(gamekit::SaveController::IsInitialised());
    EXPECT_EQ(GameController::LevelId(), 6);
}

} // namespace
} // namespace game

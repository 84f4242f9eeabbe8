#include <atomic>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Device.h"
#include "engine/core/Preferences.h"
#include "framework/core/FrameworkConfig.h"
#include "framework/core/http/HttpManager.h"
#include "game/session/GameSession.h"
#include "sdk/core/SDKConfig.h"
#include "tests/framework/core/LoopbackServer.h"
#include "tests/game/TestFolder.h"

namespace game::testing
{
namespace
{
// One autoplayed run from a fresh install: every event as a line of JSON.
std::vector<std::string> PlayFreshInstall(double seconds, std::uint64_t seed)
{
    const std::string saveDir = TestFolder::Fresh("game-session-replay");
    engine::Device::SetScreenSize(720, 1280);
    std::vector<std::string> lines;
    {
        GameSession::Options options;
        options.dataDir = std::string(SINKHAVEN_SOURCE_DIR) + "/data";
        options.saveDir = saveDir;
        options.seed = seed;
        options.keepEvents = true;
        options.autoplay = true;
        GameSession session(options);
        const base::Result<> started = session.Start();
        EXPECT_TRUE(started.Ok()) << started.error;
        session.RunFor(seconds);
        for (const auto& entry : session.GetEventLog()->Entries())
            lines.push_back(entry.dump());
    }
    TestFolder::Remove(saveDir);
    return lines;
}

TEST(GameSession, TwoSessionsInOneProcessGiveTheSameEvents)
{
    // Long enough for a level to be cleared, its reward claimed and the next one played.
    constexpr double SECONDS = 40.0;
    const std::vector<std::string> first = PlayFreshInstall(SECONDS, 7);
    const std::vector<std::string> second = PlayFreshInstall(SECONDS, 7);
    ASSERT_GT(first.size(), 20u);
    const std::size_t common = std::min(first.size(), second.size());
    for (std::size_t i = 0; i < common; ++i)
        ASSERT_EQ(first[i], second[i]) << "event " << i << " differs";
    EXPECT_EQ(first.size(), second.size());
}

TEST(GameSession, SettingsGivenBeforeTheStartHoldForTheRunAndEndWithIt)
{
    const std::string saveDir = TestFolder::Fresh("game-session-settings");
    engine::Device::SetScreenSize(720, 1280);
    // As the deployment settings file gives them, before the session starts.
    KorvelFramework::FrameworkConfig::HttpTimeout = 3;
    KorvelSDK::SDKConfig::EnableBanner = false;
    {
        GameSession::Options options;
        options.dataDir = std::string(SINKHAVEN_SOURCE_DIR) + "/data";
        options.saveDir = saveDir;
        options.sdkPlatform = "KVDesktopSimulation";
        GameSession session(options);
        const base::Result<> started = session.Start();
        ASSERT_TRUE(started.Ok()) << started.error;
        session.RunFor(1.0);
        EXPECT_EQ(KorvelFramework::FrameworkConfig::HttpTimeout, 3);
        EXPECT_FALSE(KorvelSDK::SDKConfig::EnableBanner);
        EXPECT_EQ(KorvelSDK::SDKConfig::GameName, "Sinkhaven"); // the game's own start-up set it
    }
    // The session's end returned every layer's settings to the built-in defaults.
    EXPECT_EQ(KorvelFramework::FrameworkConfig::HttpTimeout, KorvelFramework::FrameworkConfigValues{}.HttpTimeout);
    EXPECT_TRUE(KorvelSDK::SDKConfig::EnableBanner);
    EXPECT_EQ(KorvelSDK::SDKConfig::GameName, "");
    TestFolder::Remove(saveDir);
}

TEST(GameSession, WhatIsStoredWhileAHeadlessFrameWaitsForARequestReachesTheDiskMeanwhile)
{
    const std::string saveDir = TestFolder::Fresh("game-session-wait");
    engine::Device::SetScreenSize(720, 1280);
    {
        GameSession::Options options;
        options.dataDir = std::string(SINKHAVEN_SOURCE_DIR) + "/data";
        options.saveDir = saveDir;
        options.waitForRequests = true;
        options.drawsUi = false;
        options.sdkPlatform = "KVDesktopSimulation";
        GameSession session(options);
        const base::Result<> started = session.Start();
        ASSERT_TRUE(started.Ok()) << started.error;
        session.Frame(1.0 / 60.0);

        // One answer comes at once and is stored; the other keeps the next frame waiting until a
        // watcher, reading the file as another process would, has seen the stored value on disk (or
        // two seconds have passed).
        sinkhaven_test::LoopbackServer server;
        std::atomic<bool> seen = false;
        std::thread watcher;
        KorvelFramework::HttpManager& http = KorvelFramework::HttpManager::Instance();
        http.Get(server.Url("/slow"), [](const std::string&) {}, [](const std::string&) {});
        http.Get(
            server.Url("/echo"),
            [&](const std::string&) {
                engine::Preferences::SetInt("answered", 1);
                watcher = std::thread([&] {
                    for (int look = 0; look < 200 && !seen; ++look)
                    {
                        std::ifstream file(saveDir + "/preferences.json");
                        const std::string text((std::istreambuf_iterator<char>(file)), {});
                        seen = text.find("\"answered\"") != std::string::npos;
                        std::this_thread::sleep_for(std::chrono::milliseconds(10));
                    }
                    server.Release();
                });
            },
            [](const std::string&) {});
        session.Frame(1.0 / 60.0);
        if (watcher.joinable())
            watcher.join();
        EXPECT_TRUE(seen) << "the preferences waited for the frame";
    }
    TestFolder::Remove(saveDir);
}
} // namespace
} // namespace game::testing

#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/core/Paths.h"
#include "engine/core/Preferences.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiSystem.h"
#include "framework/core/FrameworkConfig.h"
#include "framework/core/GI.h"
#include "framework/core/http/HttpManager.h"
#include "framework/ui/FrameworkUiComponents.h"
#include "sdk/compliance/ComplianceComponents.h"
#include "sdk/core/KV.h"
#include "sdk/core/KVSDKManager.h"
#include "sdk/core/KVScreens.h"
#include "sdk/core/SDKConfig.h"
#include "sdk/core/ServerTime.h"
#include "sdk/core/config/KVEditorConfig.h"
#include "sdk/online/OnlineServices.h"
#include "sdk/platform/PlatformComponents.h"
#include "tests/sdk/SdkServer.h"

namespace sdktest
{

/// What the SDK showed, in order: dialogs by path, message boxes by text, toasts, the loading
/// overlay. The test answers each dialog or box (OK or another result) when it chooses.
class StandInScreens : public KorvelSDK::KVScreens
{
public:
    struct Shown
    {
        std::string kind;
        std::string text;
        // Empty for toasts, and emptied once the item has been answered.
        std::function<void(int)> answer;
    };

    void OpenDialog(const std::string& path, std::function<void(int)> closed) override
    {
        shown.push_back({"dialog", path, std::move(closed)});
    }
    void ShowLoading(float) override { ++loadingShown; }
    void HideLoading() override { ++loadingHidden; }
    void Toast(const std::string& text, float) override { shown.push_back({"toast", text, nullptr}); }
    void AlertOK(const std::string& message, std::function<void()> ok) override
    {
        shown.push_back({"ok", message, [ok](int result) {
                             // Another result still uses the box up, but calls nothing.
                             if (result == RESULT_OK && ok)
                                 ok();
                         }});
    }
    void AlertOkAndCancel(const std::string& message, std::function<void()> ok, std::function<void()> cancel) override
    {
        // Whatever is not RESULT_OK counts as cancel. Either callback may be empty and is then
        // skipped.
        shown.push_back({"ok_cancel", message, [ok, cancel](int result) {
                             if (result == RESULT_OK)
                             {
                                 if (ok)
                                     ok();
                             }
                             else if (cancel)
                             {
                                 cancel();
                             }
                         }});
    }
    // Keeps the key visible, so a test can tell which text was asked for: "retry" gives "text of
    // retry".
    std::string Text(const std::string& key) override { return "text of " + key; }
    bool IsLandscape() override { return false; }

    /// Answers the oldest unanswered dialog or box with `result`; false when none waits.
    bool Answer(int result)
    {
        for (Shown& item : shown)
            if (item.answer)
            {
                // Taken out before it is called, because the callback may show another dialog.
                // That grows the vector and can leave `item` dangling, so `item` is not touched
                // after the call.
                auto answer = std::move(item.answer);
                // A moved-from function has no guaranteed state; clearing it marks the item as
                // answered.
                item.answer = nullptr;
                answer(result);
                return true;
            }
        return false;
    }
    // Lists answered items too, in the order shown, for example "toast:Saved".
    std::vector<std::string> Kinds() const
    {
        std::vector<std::string> kinds;
        for (const Shown& item : shown)
            kinds.push_back(item.kind + ":" + item.text);
        return kinds;
    }

    std::vector<Shown> shown;
    int loadingShown = 0;
    int loadingHidden = 0;
};

/// A world with a save folder of its own and, when a test asks, a stand-in publisher server; the
/// SDK's and framework's services and settings are torn down after each test.
class SdkFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine::RegisterRenderComponents();
        engine::RegisterUiComponents();
        KorvelFramework::RegisterFrameworkUiComponents();
        KorvelSDK::RegisterPlatformComponents();
        KorvelSDK::RegisterComplianceComponents();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = std::filesystem::temp_directory_path() / ("sdk-" + std::to_string(::getpid())) /
                 (std::string(info->test_suite_name()) + "." + info->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "save");
        savedSave = engine::Paths::PersistentDataPath();
        engine::Paths::SetPersistentDataPath((folder / "save").string());
        engine::Preferences::Reload();
        engine::Resources::ClearCache();
        engine::UiSystem::Of(world);
        engine::Input::BeginFrame();
        KorvelSDK::ShutdownOnlineServices();
        KorvelSDK::KV::Shutdown();
        auto stand = std::make_unique<StandInScreens>();
        screens = stand.get();
        KorvelSDK::KVSDKManager::Instance().SetScreens(std::move(stand));
    }

    void TearDown() override
    {
        // The online services listen to the manager: they go with it, or a later test's manager is deaf to them.
        KorvelSDK::ShutdownOnlineServices();
        KorvelSDK::KV::Shutdown();
        KorvelFramework::GI::Shutdown();
        engine::Preferences::DeleteAll();
        engine::Paths::SetPersistentDataPath(savedSave);
        engine::Preferences::Reload();
        server.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    /// Starts the stand-in server and points the SDK at it.
    SdkServer& Server()
    {
        // Started by the first call; later calls return the same server with the answers and
        // requests it already holds.
        if (!server)
        {
            server = std::make_unique<SdkServer>();
            KorvelFramework::FrameworkConfig::BaseUrl = server->Base();
        }
        return *server;
    }

    /// Runs frames (the HTTP client is pumped by the frame event) until `done` holds; false after
    /// `limit` of wall time.
    bool RunUntil(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(10))
    {
        // Real time, since the requests travel over real sockets; the steady clock is unaffected
        // by changes to the system time.
        const auto deadline = std::chrono::steady_clock::now() + limit;
        // Checked before the first frame, so a condition that already holds returns true without
        // advancing the world.
        while (!done())
        {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            Frames(1);
            KorvelFramework::HttpManager::Instance().Update();
            // Lets the server's threads work. World time moves 1/60 s a pass whatever the wall
            // time, so timers in the world may run faster than real ones.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    /// Runs frames until no request is in flight.
    bool Settle() { return RunUntil([] { return KorvelFramework::HttpManager::Instance().InFlightCount() == 0; }); }

    void Frames(int count, double seconds = 1.0 / 60.0)
    {
        for (int i = 0; i < count; ++i)
        {
            world.Tick(seconds);
            // SetUp opens the first input frame, so the one current during a Tick was opened
            // before it; the next is opened here.
            engine::Input::BeginFrame();
        }
    }
    // Rounds to the nearest whole frame, so a product just under a whole number does not lose one:
    // 0.33 s is 19.8 frames and runs 20.
    void RunFor(double seconds) { Frames(static_cast<int>(seconds * 60.0 + 0.5)); }

    KorvelSDK::KVSDKManager& Manager() { return KorvelSDK::KVSDKManager::Instance(); }

    std::filesystem::path folder;
    engine::World world;
    // Not owned; set in SetUp.
    StandInScreens* screens = nullptr;
    // Null until a test calls Server().
    std::unique_ptr<SdkServer> server;

private:
    std::string savedSave;
};

} // namespace sdktest

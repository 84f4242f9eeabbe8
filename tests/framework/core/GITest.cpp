/*
 * Checks the framework's central access point: its start-up log, the services it hands out and the
 * reset of settings at shutdown. Services are singletons that live as long as the process, so the
 * start-up order can only be seen in a process that has created none of them yet. That check
 * therefore runs in a child process and reports through its exit code, while the other tests run
 * in the shared one.
 */
#include "framework/core/GI.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "base/Log.h"
#include "engine/core/World.h"
#include "framework/core/FrameworkConfig.h"
#include "framework/core/SceneManager.h"
#include "framework/core/config/ConfigReader.h"
#include "framework/core/http/HttpManager.h"
#include "framework/core/pool/ObjectPoolManager.h"
#include "framework/core/sprite/SpriteManager.h"
#include "framework/ui/routine/RoutineManager.h"
#include "framework/ui/timer/TimerManager.h"

using KorvelFramework::GI;

namespace
{
// Runs in a fresh copy of this test program, where nothing of the framework exists yet.
void StartUpAndCheckTheLog()
{
    engine::World world;
    base::LogCapture capture;
    GI::Init();
    // The second Init and the Http access below must add no line; the whole log is compared, so a
    // repeated start or a service created late would show.
    GI::Init();
    GI::Http();
    const std::vector<std::string> expected = {
        "KVFM.KVFramework Init Start Version: 1.0.7",
        "KVFM.RoutineManager init",
        "KVFM.TimerManager.init",
        "KVFM.HttpManager init",
        "KVFM.DialogManager init",
        "KVFM.AlertManager init",
        "KVFM.ObjectPoolManager init",
        "KVFM.SpriteManager init",
        "KVFM.ConfigReader init",
        "KVFM.AssetsManager init",
        "KVFM.KVFramework Init Completed",
    };
    if (capture.Lines() != expected)
    {
        // Error output of the child is shown by the parent when the death test fails, so the
        // actual order can be read there.
        for (const std::string& line : capture.Lines())
            std::fprintf(stderr, "got: %s\n", line.c_str());
        std::exit(1);
    }
    // The process has to end here: a function that returned would count as a failed death test.
    std::exit(GI::IsStarted() ? 0 : 1);
}
} // namespace

TEST(GIDeathTest, StartUpCreatesServicesOnceInOrder)
{
    // This style starts the test program anew for the child. The fast style only forks, and the
    // child would inherit singletons made by earlier tests.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(StartUpAndCheckTheLog(), ::testing::ExitedWithCode(0), "");
}

TEST(GITest, AccessorsReturnTheSingletons)
{
    engine::World world;
    EXPECT_EQ(&GI::GRoutine(), &KorvelFramework::RoutineManager::Instance());
    EXPECT_EQ(&GI::Timer(), &KorvelFramework::TimerManager::Instance());
    EXPECT_EQ(&GI::SceneManager(), &KorvelFramework::SceneManager::Instance());
    EXPECT_EQ(&GI::Http(), &KorvelFramework::HttpManager::Instance());
    // The pool and sprite managers are compared as interface pointers, since converting an
    // object's address to a base type may change it.
    EXPECT_EQ(&GI::PoolMgr(), static_cast<KorvelFramework::IObjectPoolManager*>(&KorvelFramework::ObjectPoolManager::Instance()));
    EXPECT_EQ(&GI::Sprite(), static_cast<KorvelFramework::ISpriteManager*>(&KorvelFramework::SpriteManager::Instance()));
    EXPECT_EQ(&GI::Config(), &KorvelFramework::ConfigReader::Instance());
    EXPECT_TRUE(GI::IsStarted());
}

TEST(GITest, ShutdownReturnsTheSettingsToTheirDefaults)
{
    using KorvelFramework::FrameworkConfig;
    FrameworkConfig::BaseUrl = "http://127.0.0.1:9/";
    FrameworkConfig::ReferenceResolution = {1080.0f, 1920.0f};
    FrameworkConfig::ConfigKey = 0x37;
    GI::Shutdown();
    // A fresh set of values supplies the defaults, so the test need not repeat them and follows
    // when they change.
    const KorvelFramework::FrameworkConfigValues defaults;
    EXPECT_EQ(FrameworkConfig::BaseUrl, defaults.BaseUrl);
    EXPECT_EQ(FrameworkConfig::ReferenceResolution, defaults.ReferenceResolution);
    EXPECT_EQ(FrameworkConfig::ConfigKey, defaults.ConfigKey);
}

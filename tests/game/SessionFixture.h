#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Device.h"
#include "engine/core/SceneObject.h"
#include "gamekit/ui/LoadingScreen.h"
#include "game/flow/LevelBehavior.h"
#include "game/flow/LevelController.h"
#include "game/hole/PropBehavior.h"
#include "game/session/GameSession.h"
#include "sdk/core/KVSDKManager.h"
#include "sdk/platform/KVDesktopSimulation.h"
#include "tests/game/TestFolder.h"

namespace game::testing
{

/// The whole game in a session of its own, as `sinkhaven --headless` runs it, with a save folder that is
/// empty at the start of every test (a fresh install) and the events kept in memory.
class SessionFixture : public ::testing::Test
{
protected:
    static constexpr double FRAME = 1.0 / 60.0;

    void SetUp() override
    {
        saveDir = TestFolder::Fresh("game-sessions");
        engine::Device::SetScreenSize(720, 1280);
    }

    void TearDown() override
    {
        session.reset();
        TestFolder::Remove(saveDir);
    }

    /// Makes and starts the session; `autoplay` lets the game play itself.
    void StartSession(bool autoplay = false, const std::string& script = {})
    {
        GameSession::Options options;
        options.dataDir = std::string(SINKHAVEN_SOURCE_DIR) + "/data";
        options.saveDir = saveDir;
        options.keepEvents = true;
        options.autoplay = autoplay;
        options.scriptPath = script;
        options.sdkPlatform = sdkPlatform;
        options.waitForRequests = waitForRequests;
        session = std::make_unique<GameSession>(options);
        const base::Result<> started = session->Start();
        ASSERT_TRUE(started.Ok()) << started.error;
    }

    /// Starts the session with the quiet SDK (videos watched) and runs it to the main menu, settled.
    void StartAtTheMenu()
    {
        ASSERT_NO_FATAL_FAILURE(StartSession());
        UseQuietSdk();
        ASSERT_TRUE(RunUntil([] { return !gamekit::LoadingScreen::IsShown(); }, 3.0));
        RunSeconds(0.5);
    }

    /// Touches the joystick as a player starting the level does, and waits until the level plays.
    void StartPlaying()
    {
        session->GetInput().HoldJoystick(glm::vec2(0.0f, 0.2f));
        RunFrames(2);
        session->GetInput().ReleaseJoystick();
        ASSERT_TRUE(RunUntil([] { return LevelController::State() == LevelState::Playing; }, 2.0));
    }

    /// The running level's prop `index` swallowed, as the hole would: paid, counted and gone.
    static void Swallow(std::size_t index)
    {
        PropBehavior* prop = LevelController::LevelBehavior->prop[index];
        LevelController::LevelBehavior->OnPropEaten(*prop);
        prop->GetSceneObject().SetActive(false);
    }

    /// The quiet SDK stand-in the sessions run with (sdkPlatform "KVDesktopSimulation"): videos answer
    /// after a short delay without alerts, as the test tells them. Null after StartSession with
    /// another platform.
    KorvelSDK::KVDesktopSimulation* UseQuietSdk(
        KorvelSDK::KVDesktopSimulation::RewardOutcome outcome = KorvelSDK::KVDesktopSimulation::RewardOutcome::Success)
    {
        auto* simulation = dynamic_cast<KorvelSDK::KVDesktopSimulation*>(KorvelSDK::KVSDKManager::Instance().GetSDK());
        if (simulation != nullptr)
            simulation->SetRewardOutcome(outcome);
        return simulation;
    }

    /// Runs frames of 1/60 s.
    void RunFrames(int frames)
    {
        for (int i = 0; i < frames; ++i)
        {
            session->Frame(FRAME);
        }
    }

    /// Runs frames until `seconds` of game time have passed.
    void RunSeconds(double seconds) { RunFrames(static_cast<int>(seconds / FRAME + 0.5)); }

    /// Runs frames until the condition holds or `limit` game seconds have passed; true when it held.
    template <class Condition>
    bool RunUntil(Condition condition, double limit)
    {
        const int frames = static_cast<int>(limit / FRAME + 0.5);
        for (int i = 0; i < frames; ++i)
        {
            if (condition())
            {
                return true;
            }
            session->Frame(FRAME);
        }
        return condition();
    }

    /// How many events of a type were recorded.
    std::size_t Count(const std::string& type) const { return session->GetEventLog()->Count(type); }

    std::unique_ptr<GameSession> session;
    std::string saveDir;
    /// The SDK's platform component of the sessions; the editor simulation's alerts would wait for a tap.
    std::string sdkPlatform = "KVDesktopSimulation";
    /// Against a server: each frame waits for the answers in flight, as a headless run does, so game time
    /// sees them at the same frames every run.
    bool waitForRequests = false;
};

} // namespace game::testing

/*
 * Checks the sound and haptic controllers through the events they raise, not through real output.
 * Each test starts listening first, makes its calls and then compares what was recorded. Nothing
 * switches sound or vibration on beforehand, so the tests rely on both being on with the fixture's
 * emptied save folder.
 */
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "base/Log.h"
#include "engine/audio/AudioClip.h"
#include "gamekit/audio/AudioController.h"
#include "gamekit/audio/HapticController.h"
#include "gamekit/settings/Settings.h"
#include "tests/gamekit/GamekitFixture.h"

namespace gamekit
{
namespace
{

class AudioControllerTest : public testing::GamekitFixture
{
protected:
    std::shared_ptr<engine::AudioClip> Beep()
    {
        return std::make_shared<engine::AudioClip>("beep", std::vector<std::int16_t>(441, 0), 1, 44100);
    }
};

TEST_F(AudioControllerTest, PlaysWithVolumeAndPitchOnlyWhileSoundIsOn)
{
    // Declared before the subscription that captures it by reference: locals are destroyed in
    // reverse order, so the vector outlives the subscription.
    std::vector<float> pitches;
    engine::Subscription watch(AudioController::OnSoundPlayed(),
                               [&](const engine::AudioClip&, float, float pitch)
                               { pitches.push_back(pitch); });
    const auto clip = Beep();
    AudioController::PlaySound(clip, 1.0f, 0.9f);
    AudioController::PlaySound(clip, 1.0f, 0.91f);
    Settings::SetBool(SettingKey::Volume, false);
    // The calls differ only in pitch, so the list shows which got through: 0.92 must be absent.
    AudioController::PlaySound(clip, 1.0f, 0.92f);
    EXPECT_EQ(pitches, (std::vector<float>{0.9f, 0.91f}));
}

TEST_F(AudioControllerTest, AnUnknownSoundIsReportedOnceAndPlaysNothing)
{
    int played = 0;
    engine::Subscription watch(AudioController::OnSoundPlayed(),
                               [&](const engine::AudioClip&, float, float) { ++played; });
    base::LogCapture log;
    AudioController::PlaySound("no such sound");
    AudioController::PlaySound("no such sound");
    EXPECT_EQ(played, 0);
    int reports = 0;
    // Each comparison adds 0 or 1, so a line naming the sound twice still counts once.
    for (const auto& line : log.Lines())
        reports += line.find("no such sound") != std::string::npos;
    EXPECT_EQ(reports, 1);
}

TEST_F(AudioControllerTest, VibrationFollowsItsSetting)
{
    std::vector<int> buzzes;
    engine::Subscription watch(HapticController::OnVibrated(), [&](int ms) { buzzes.push_back(ms); });
    HapticController::Vibrate(10);
    Settings::SetBool(SettingKey::Vibration, false);
    HapticController::Vibrate(10);
    // Both calls pass 10, so only the list's length shows that the second was dropped.
    EXPECT_EQ(buzzes, std::vector<int>{10});
}

} // namespace
} // namespace gamekit

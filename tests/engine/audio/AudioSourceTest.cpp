/*
 * Drives audio sources through a real OpenAL library with its silent driver, covering playback
 * control, one-shot sounds, device loss and creation from JSON. The audio device is shared by the
 * whole process, so the fixture closes it before and after each test and opens it afresh. The
 * tests outside the fixture need the same care: the one that asks for an unknown device clears
 * that choice at its end. Fixture tests are skipped if no device opens.
 */
#include <cstdlib>

#include <gtest/gtest.h>

#include "base/FieldReader.h"
#include "base/Log.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioComponents.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/OpenAlLibrary.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine::test
{
namespace
{
// Sound tests play into the audio library's silent output, so they behave the same with or without
// speakers; this must happen before the library's first call.
const bool SILENT_OUTPUT = [] {
    // The last argument replaces a value already set in the environment, so a developer's own
    // driver choice does not reach the tests.
    setenv("ALSOFT_DRIVERS", "null", 1);
    return true;
}();

// Builds a mono clip of constant samples at 22050 Hz; 0.5 seconds gives 11025 samples. The content
// does not matter here, only how long it lasts.
std::shared_ptr<AudioClip> Tone(float seconds)
{
    std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * 22050.0f), 1000);
    return std::make_shared<AudioClip>("Tone", std::move(samples), 1, 22050);
}

class AudioSourceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(SILENT_OUTPUT);
        AudioDevice::SetPreferredDevice("");
        // Closing any device left by an earlier test makes the next query open one with the
        // preference just set.
        AudioDevice::Shutdown();
        if (!AudioDevice::IsAvailable())
            GTEST_SKIP() << "the audio library has no silent output here";
        source = SceneObject::Create("Speaker")->AddComponent<AudioSource>();
    }
    // This runs before the fixture's members are destroyed, so the world and its sources go away
    // after the device and must cope with its absence.
    void TearDown() override { AudioDevice::Shutdown(); }
    World world;
    AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, PlaysLoopsPausesAndStops)
{
    source->SetClip(Tone(0.5f));
    source->SetLoop(true);
    source->SetVolume(0.5f);
    source->SetPitch(1.2f);
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    source->Pause();
    EXPECT_FALSE(source->IsPlaying());
    source->Resume();
    EXPECT_TRUE(source->IsPlaying());
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    source->SetVolume(3.0f);
    // Volume is limited to 1, so the 3.0 just set reads back as 1.
    EXPECT_EQ(source->GetVolume(), 1.0f);
}

TEST_F(AudioSourceTest, DisablingStopsAndOneShotsOutliveTheirSource)
{
    source->SetClip(Tone(2.0f));
    source->Play();
    source->SetEnabled(false);
    EXPECT_FALSE(source->IsPlaying());
    // The source is still disabled here: one-shots play on voices of their own and are counted by
    // the device, not by the source.
    source->PlayOneShot(Tone(2.0f), 0.5f);
    source->PlayOneShot(Tone(2.0f));
    EXPECT_EQ(AudioDevice::CountPlayingDetached(), 2);
    SceneObject::Destroy(&source->GetSceneObject());
    // The tick covers a destroy that takes effect within a frame. It advances only 16 ms, far less
    // than the two-second tones, so both should still be playing.
    world.Tick(0.016);
    EXPECT_EQ(AudioDevice::CountPlayingDetached(), 2);
}

TEST_F(AudioSourceTest, ClipsReplacedOrFreedWhilePlayingAreSafe)
{
    source->SetClip(Tone(2.0f));
    source->Play();
    source->SetClip(Tone(2.0f)); // the first clip is freed while its voice still holds it
    EXPECT_FALSE(source->IsPlaying());
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    AudioDevice::Shutdown(); // the device goes away under a live source
    EXPECT_FALSE(source->IsPlaying());
    source->Play(); // opens the device again
    EXPECT_TRUE(source->IsPlaying());
}

TEST_F(AudioSourceTest, TemplatesNameAudioSource)
{
    // The registry finds components by name, so the audio types must be registered before the
    // first creation.
    RegisterAudioComponents();
    const auto json = nlohmann::ordered_json::parse(R"({"volume": 0.25, "loop": true, "playOnStart": true})");
    base::FieldReader fields(json, "Sounds");
    auto component = ComponentRegistry::Create("AudioSource", fields);
    ASSERT_TRUE(component) << fields.Error();
    auto* made = static_cast<AudioSource*>(component.get());
    EXPECT_EQ(made->GetVolume(), 0.25f);
    EXPECT_TRUE(made->GetLoop());
    EXPECT_TRUE(made->playOnStart);
    base::LogCapture log;
    const auto missing = nlohmann::ordered_json::parse(R"({"clip": "Sounds/Nowhere"})");
    base::FieldReader badFields(missing, "Sounds");
    // A clip that cannot be loaded refuses the whole component instead of creating a silent one.
    EXPECT_FALSE(ComponentRegistry::Create("AudioSource", badFields));
}

TEST(AudioDevice, WithoutADeviceSoundIsSkippedWithOneInfoLine)
{
    ASSERT_TRUE(SILENT_OUTPUT);
    AudioDevice::Shutdown();
    AudioDevice::SetPreferredDevice("no such output");
    // The capture spans both availability queries and both play calls, so the single line expected
    // below shows that the failure is reported once, not on each attempt.
    base::LogCapture log;
    EXPECT_FALSE(AudioDevice::IsAvailable());
    World world;
    auto* source = SceneObject::Create("Speaker")->AddComponent<AudioSource>();
    source->SetClip(Tone(0.1f));
    source->Play();
    source->PlayOneShot(Tone(0.1f));
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(AudioDevice::CountPlayingDetached(), 0);
    EXPECT_FALSE(AudioDevice::IsAvailable());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("sound is off"));
    // Clears the unknown name and the failed state, so a later test can open the default device.
    AudioDevice::SetPreferredDevice("");
    AudioDevice::Shutdown();
}

TEST(OpenAlLibrary, AMissingLibraryIsRefusedWithItsReason)
{
    std::string error;
    EXPECT_FALSE(OpenAlLibrary::Open("libopenal-not-installed.so.1", error));
    EXPECT_NE(error.find("libopenal-not-installed.so.1"), std::string::npos) << error;
    ASSERT_TRUE(OpenAlLibrary::Open(OpenAlLibrary::DEFAULT_NAME, error)) << error;
    // The same string held the first failure's text, so a successful open must leave it empty.
    EXPECT_TRUE(error.empty());
}

} // namespace
} // namespace engine::test

/*
 * Checks the audio manager's volumes, switches, music and effects against stored preferences and
 * the clips on its two audio sources. Each test begins with empty preferences and two short silent
 * clips, then gets the manager through `Started`, which runs the framework's own start. Whether
 * something was played is read from the source's clip, and failed loads from the captured log, so
 * no sound needs to be heard.
 */
#include "framework/ui/audio/AudioManager.h"

#include <cstring>

#include <gtest/gtest.h>

#include "base/Log.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Preferences.h"
#include "engine/core/SceneObject.h"
#include "framework/core/GI.h"
#include "tests/framework/ui/FrameworkUiFixture.h"

using namespace KorvelFramework;

namespace
{
// A short mono 16-bit WAV of silence.
std::string Wav()
{
    // 800 samples at 8000 Hz are 0.1 s, and at 2 bytes each make 1600 bytes of data.
    const int samples = 800;
    std::string wav = "RIFF";
    // Appends the value's bytes as they lie in memory, which on a little-endian machine is the
    // order WAV asks for.
    const auto u32 = [&](std::uint32_t v) { wav.append(reinterpret_cast<const char*>(&v), 4); };
    const auto u16 = [&](std::uint16_t v) { wav.append(reinterpret_cast<const char*>(&v), 2); };
    // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the format chunk, 8 for
    // the data header and 1600 of samples give 1636.
    u32(36 + samples * 2);
    wav += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(8000);
    u32(16000);
    u16(2);
    u16(16);
    wav += "data";
    u32(samples * 2);
    wav.append(static_cast<std::size_t>(samples * 2), '\0');
    return wav;
}

class AudioManagerTest : public uitest::FrameworkUiFixture
{
protected:
    void SetUp() override
    {
        // Has to come first: it empties and picks the folder that `WriteData` writes to.
        FrameworkUiFixture::SetUp();
        engine::Preferences::Reload();
        engine::Preferences::DeleteAll();
        WriteData("Audio/Music.wav", Wav());
        WriteData("Audio/Click.wav", Wav());
    }
    void TearDown() override
    {
        engine::AudioClip::ClearCache();
        engine::Preferences::DeleteAll();
        FrameworkUiFixture::TearDown();
    }

    /// The manager as the framework's start makes it, after its first frame.
    AudioManager& Started()
    {
        GI::Init();
        Frames(1);
        AudioManager* audio = GI::Audio();
        // A gtest ASSERT does not compile in a function that returns a value, so this is an
        // EXPECT.
        EXPECT_NE(audio, nullptr);
        return *audio;
    }
};
} // namespace

TEST_F(AudioManagerTest, TheFirstStartWritesItsDefaultsAndALaterStartReadsThem)
{
    AudioManager& audio = Started();
    EXPECT_EQ(GI::Audio(), GI::AudioMgr());
    EXPECT_FLOAT_EQ(audio.GetVolumeBGM(), 0.8f);
    EXPECT_FLOAT_EQ(audio.GetVolumeEffect(), 0.8f);
    EXPECT_TRUE(audio.GetSwitchBGMAudio());
    EXPECT_TRUE(audio.GetSwitchEffectAudio());
    EXPECT_EQ(engine::Preferences::GetInt(AudioManager::FIRST_LAUNCH_KEY), 1);
    audio.SetVolumeBGM(0.3f);
    audio.SetSwitchEffectAudio(false);
    // The switch is stored inverted: 1 means off.
    EXPECT_EQ(engine::Preferences::GetInt(AudioManager::SWITCH_EFFECT_KEY), 1);

    // Destroying the manager and starting again stands in for a restart of the game: the
    // preferences stay, so the new manager must read 0.3 and the switched-off effects back instead
    // of writing the defaults.
    engine::SceneObject::Destroy(&audio.GetSceneObject());
    Frames(1);
    EXPECT_EQ(GI::Audio(), nullptr) << "the instance is weak";
    AudioManager& again = Started();
    EXPECT_FLOAT_EQ(again.GetVolumeBGM(), 0.3f);
    EXPECT_FALSE(again.GetSwitchEffectAudio());
    GI::Init();
    EXPECT_EQ(world.FindComponents<AudioManager>().size(), 1u) << "a second start makes no second manager";
}

TEST_F(AudioManagerTest, VolumesAreClampedAndStored)
{
    AudioManager& audio = Started();
    // Volumes are held to 0..1 before they are stored: 1.5 becomes 1, -1 becomes 0 and 7 becomes
    // 1.
    audio.SetVolumeBGM(1.5f);
    EXPECT_FLOAT_EQ(engine::Preferences::GetFloat(AudioManager::BGM_VOLUME_KEY), 1.0f);
    audio.SetVolumeBGM(-1.0f);
    EXPECT_FLOAT_EQ(engine::Preferences::GetFloat(AudioManager::BGM_VOLUME_KEY), 0.0f);
    EXPECT_FLOAT_EQ(audio.GetMusicSource()->GetVolume(), 0.0f);
    audio.SetVolumeEffect(7.0f);
    EXPECT_FLOAT_EQ(engine::Preferences::GetFloat(AudioManager::EFFECT_VOLUME_KEY), 1.0f);
}

TEST_F(AudioManagerTest, TheSameMusicIsNotStartedTwiceNorAFailedOneRetried)
{
    AudioManager& audio = Started();
    audio.PlayBGM("Audio/Music");
    const auto clip = audio.GetMusicSource()->GetClip();
    ASSERT_NE(clip, nullptr);
    // Taking the clip away makes a restart visible: had the second call started the music again, a
    // clip would be back on the source.
    audio.GetMusicSource()->SetClip(nullptr);
    audio.PlayBGM("Audio/Music");
    EXPECT_EQ(audio.GetMusicSource()->GetClip(), nullptr) << "not started again";
    base::LogCapture capture;
    // The path is remembered even when its clip is not found, so the second call returns without a
    // second log line.
    audio.PlayBGM("Audio/Missing");
    audio.PlayBGM("Audio/Missing");
    EXPECT_EQ(capture.Lines(), (std::vector<std::string>{"KV.音效[Audio/Missing]未找到，请检测"}));
    EXPECT_EQ(audio.GetLastBGMPath(), "Audio/Missing");
}

TEST_F(AudioManagerTest, WithEffectsOffEveryEffectIsSilentAndLoadsNothing)
{
    AudioManager& audio = Started();
    audio.SetSwitchEffectAudio(false);
    base::LogCapture capture;
    audio.Play("Audio/Click");
    // A missing clip would be logged if it were looked up, so the empty log shows that the switch
    // is checked before loading.
    audio.PlayOneShot("Audio/Missing");
    audio.Play(std::shared_ptr<engine::AudioClip>());
    EXPECT_TRUE(capture.Lines().empty());
    EXPECT_EQ(audio.GetEffectSource()->GetClip(), nullptr);
    audio.SetSwitchEffectAudio(true);
    audio.Play("Audio/Click");
    EXPECT_NE(audio.GetEffectSource()->GetClip(), nullptr);
    EXPECT_FLOAT_EQ(audio.GetEffectSource()->GetVolume(), 0.8f);
    audio.SetSwitchBGMAudio(false);
    // Music is silenced by disabling its source, and stored like effects, with 1 for off.
    EXPECT_FALSE(audio.GetMusicSource()->IsEnabled());
    EXPECT_EQ(engine::Preferences::GetInt(AudioManager::SWITCH_BGM_KEY), 1);
}

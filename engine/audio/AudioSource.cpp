/*
 * Plays one clip through a device voice that is created on the first Play and kept for later ones.
 * A voice id counts only while its stored generation equals the device's; after the device has
 * been reopened, the id may belong to another source, so each use compares the two first. Setters
 * store their value and pass it to a live voice through ApplySettings, which Play also calls.
 * One-shots bypass this voice altogether.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "base/FieldReader.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/OpenAlLibrary.h"

namespace engine
{
namespace
{
// Every caller holds a voice of the open device.
const OpenAlLibrary& Al() { return AudioDevice::Library(); }
} // namespace

// OnDestroy sets voice to 0, so a voice given back there is not destroyed again here.
AudioSource::~AudioSource()
{
    if (voice != 0 && voiceGeneration == AudioDevice::Generation())
        AudioDevice::DestroyVoice(voice);
}

void AudioSource::ReadFields(AudioSource& source, base::FieldReader& fields)
{
    if (fields.Has("clip"))
    {
        const std::string path = fields.String("clip", "");
        source.clip = AudioClip::Load(path);
        if (!source.clip)
            fields.Fail("clip", "no sound \"" + path + "\"");
    }
    source.volume = std::clamp(fields.Float("volume", 1.0f), 0.0f, 1.0f);
    source.pitch = fields.Float("pitch", 1.0f);
    source.loop = fields.Bool("loop", false);
    source.playOnStart = fields.Bool("playOnStart", false);
}

void AudioSource::SetVolume(float value)
{
    volume = std::clamp(value, 0.0f, 1.0f);
    ApplySettings();
}

// The value is stored as given and limited only on its way to the voice, so GetPitch can return 0
// while 0.01 plays.
void AudioSource::SetPitch(float value)
{
    pitch = value;
    ApplySettings();
}

void AudioSource::SetLoop(bool value)
{
    loop = value;
    ApplySettings();
}

void AudioSource::ApplySettings()
{
    if (voice == 0 || voiceGeneration != AudioDevice::Generation())
        return;
    Al().alSourcef(voice, AL_GAIN, volume);
    Al().alSourcef(voice, AL_PITCH, std::clamp(pitch, 0.01f, 8.0f));
    Al().alSourcei(voice, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void AudioSource::Play()
{
    if (!clip || !AudioDevice::IsAvailable())
        return;
    // A voice from an earlier opening is replaced, not destroyed: Shutdown has already deleted it.
    if (voice == 0 || voiceGeneration != AudioDevice::Generation())
    {
        voice = AudioDevice::CreateVoice();
        voiceGeneration = AudioDevice::Generation();
        if (voice == 0)
            return;
    }
    const unsigned buffer = AudioDevice::BufferFor(*clip);
    if (buffer == 0)
        return;
    // Stopping allows the buffer to be changed, and makes a Play during playback restart from the
    // beginning.
    Al().alSourceStop(voice);
    Al().alSourcei(voice, AL_BUFFER, static_cast<ALint>(buffer));
    ApplySettings();
    Al().alSourcePlay(voice);
}

void AudioSource::Stop()
{
    if (voice != 0 && voiceGeneration == AudioDevice::Generation())
        Al().alSourceStop(voice);
}

void AudioSource::Pause()
{
    if (voice != 0 && voiceGeneration == AudioDevice::Generation() && IsPlaying())
        Al().alSourcePause(voice);
}

void AudioSource::Resume()
{
    if (voice == 0 || voiceGeneration != AudioDevice::Generation())
        return;
    ALint state = AL_STOPPED;
    Al().alGetSourcei(voice, AL_SOURCE_STATE, &state);
    // Only a paused voice is continued; playing one that already runs would start it over.
    if (state == AL_PAUSED)
        Al().alSourcePlay(voice);
}

bool AudioSource::IsPlaying() const
{
    if (voice == 0 || voiceGeneration != AudioDevice::Generation())
        return false;
    ALint state = AL_STOPPED;
    Al().alGetSourcei(voice, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

// The scale has no upper limit: volume 0.5 with scale 3 gives gain 1.5. Stop and Pause do not
// reach the one-shot.
void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale)
{
    AudioDevice::PlayDetached(oneShot, volume * std::max(volumeScale, 0.0f), pitch);
}

void AudioSource::OnStart()
{
    if (playOnStart)
        Play();
}

// Stops instead of pausing, so Resume does nothing afterwards.
void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy()
{
    if (voice != 0 && voiceGeneration == AudioDevice::Generation())
        AudioDevice::DestroyVoice(voice);
    voice = 0;
}

} // namespace engine

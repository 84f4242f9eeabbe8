#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"

namespace base
{
class FieldReader;
} // namespace base

namespace engine
{

class AudioClip;

/// Plays a clip from its object: volume, pitch, looping and one-shots. Sound is flat (no position);
/// without an audio device every operation is a silent no-op and IsPlaying() is false.
class AudioSource : public Component
{
public:
    AudioSource() = default;
    ~AudioSource() override;

    /// Template fields: "clip" (resource path), "volume", "pitch", "loop", "playOnStart".
    static void ReadFields(AudioSource& source, base::FieldReader& fields);

    void SetClip(std::shared_ptr<AudioClip> newClip) { clip = std::move(newClip); }
    const std::shared_ptr<AudioClip>& GetClip() const { return clip; }
    /// 0..1, times the master volume.
    void SetVolume(float value);
    float GetVolume() const { return volume; }
    /// Playback speed and pitch together (1 = as recorded).
    void SetPitch(float value);
    float GetPitch() const { return pitch; }
    void SetLoop(bool value);
    bool GetLoop() const { return loop; }

    /// Plays the clip from the start.
    void Play();
    void Stop();
    void Pause();
    /// Continues after Pause.
    void Resume();
    bool IsPlaying() const;
    /// Plays another clip once over whatever plays now, at the volume × volumeScale and the pitch.
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1.0f);

    bool playOnStart = false;

protected:
    void OnStart() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void ApplySettings();

    std::shared_ptr<AudioClip> clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    unsigned voice = 0;
    std::uint64_t voiceGeneration = 0;
};

} // namespace engine

#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine
{
class AudioClip;
class AudioSource;
} // namespace engine

namespace KorvelFramework
{

/// The framework's music and effects: one looping music source and one effect source on the
/// "AudioManager" object that GI::Init makes, with volumes and on/off switches kept in the plain
/// preferences. Clips come directly or from resources by path. Where no audio device exists every call
/// is silent (the engine says so once). The instance is weak: it reads null once its object is gone.
class AudioManager : public engine::Component
{
public:
    /// Preference keys (plain preferences, not the SDK's prefixed store).
    static constexpr const char* FIRST_LAUNCH_KEY = "AudioManagerFirstLauch";
    static constexpr const char* BGM_VOLUME_KEY = "kv_bgmVolumeKey";
    static constexpr const char* EFFECT_VOLUME_KEY = "kv_effectVolumeKey";
    static constexpr const char* SWITCH_BGM_KEY = "kv_switchBGMKey";
    static constexpr const char* SWITCH_EFFECT_KEY = "kv_SwitchEffectAudioKey";
    /// Volume of both on the first start.
    static constexpr float FIRST_VOLUME = 0.8f;

    /// The live manager, or null before GI::Init made it or after its object went.
    static AudioManager* Instance();

    /// Music volume 0..1: clamped, applied to the music source at once and stored.
    float GetVolumeBGM() const { return volume_bg; }
    void SetVolumeBGM(float value);
    /// Effect volume 0..1: clamped and stored; applied at the next effect.
    float GetVolumeEffect() const { return volume_effect; }
    void SetVolumeEffect(float value);
    /// Music on: enables or disables the music source and stores the flag (1 = off).
    bool GetSwitchBGMAudio() const { return switchBGM; }
    void SetSwitchBGMAudio(bool on);
    /// Effects on: stores the flag (1 = off).
    bool GetSwitchEffectAudio() const { return switchEffectAudio; }
    void SetSwitchEffectAudio(bool on);

    /// Plays an effect on the effect source, replacing the one that plays; nothing while effects are off.
    void Play(const std::string& effectPath);
    void Play(const std::shared_ptr<engine::AudioClip>& clip);
    /// Plays an effect over the others.
    void PlayOneShot(const std::string& effectPath);
    void PlayOneShot(const std::shared_ptr<engine::AudioClip>& clip);
    /// Starts music by path; the path that plays already, or failed to load, is not started again.
    void PlayBGM(const std::string& _bgmPath, bool _loop = true);
    void PlayBGM(const std::shared_ptr<engine::AudioClip>& _clip, bool _loop = true);
    void PauseBGM();
    void StopBGM();
    /// Plays the music source again when music is on.
    void RestartBGM();

    const std::string& GetLastBGMPath() const { return lastBGMPath; }
    engine::AudioSource* GetMusicSource() const;
    engine::AudioSource* GetEffectSource() const;

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    std::shared_ptr<engine::AudioClip> LoadClip(const std::string& path) const;
    /// The effect clip by path, or null (with the one "not found" line) while effects are off, for an
    /// empty path or a missing file.
    std::shared_ptr<engine::AudioClip> EffectClip(const std::string& effectPath) const;
    /// True when the effect source may play `clip` (effects on, clip present, source alive); its volume
    /// is then set to the effect volume.
    bool ReadyEffectSource(const std::shared_ptr<engine::AudioClip>& clip);

    engine::Ref<engine::AudioSource> _audioBackground;
    engine::Ref<engine::AudioSource> _audioDialog;
    std::string lastBGMPath;
    float volume_bg = 1.0f;
    float volume_effect = 1.0f;
    bool switchEffectAudio = true;
    bool switchBGM = true;

    static inline engine::Ref<AudioManager> instance;
};

} // namespace KorvelFramework

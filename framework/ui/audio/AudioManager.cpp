/*
 * Plays music and effects through two audio sources on one object and keeps their volumes and
 * switches in the preferences. OnCreate claims the shared instance and adds the sources, then
 * OnStart loads the stored settings into them. The overloads that take a path load a clip and pass
 * it to the overloads that take a clip, which drive the sources. The source references are tested
 * before use, so a call made without a live source plays nothing, though the setters still store
 * their value.
 */
#include "framework/ui/audio/AudioManager.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Preferences.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "framework/core/utility/Debug.h"

namespace KorvelFramework
{
namespace
{
void ClipNotFound(const std::string& path) { Utility::Debug::LogError("音效[" + path + "]未找到，请检测"); }
} // namespace

AudioManager* AudioManager::Instance() { return instance.IsAlive() ? instance.Get() : nullptr; }

void AudioManager::OnCreate()
{
    // A second manager leaves here without sources while the first one lives, and OnStart turns it
    // away too, so it neither takes over the instance nor reloads the settings.
    if (instance.IsAlive() && instance.Get() != this)
        return;
    instance = this;
    engine::SceneObject* root = &GetSceneObject();
    // The flag goes on the topmost ancestor, since this object may sit below others and would go
    // with them at a scene change.
    while (root->GetParent())
        root = root->GetParent();
    root->SetKeepAcrossScenes(true);
    _audioBackground = GetSceneObject().AddComponent<engine::AudioSource>();
    _audioBackground->SetLoop(true);
    _audioDialog = GetSceneObject().AddComponent<engine::AudioSource>();
    _audioDialog->playOnStart = false;
}

void AudioManager::OnStart()
{
    if (Instance() != this)
        return;
    if (engine::Preferences::GetInt(FIRST_LAUNCH_KEY, 0) != 0)
    {
        // The first start stores both volumes in the branch below, so the 0.0f fallbacks count
        // only when a key is missing in spite of that.
        SetVolumeBGM(engine::Preferences::GetFloat(BGM_VOLUME_KEY, 0.0f));
        SetVolumeEffect(engine::Preferences::GetFloat(EFFECT_VOLUME_KEY, 0.0f));
    }
    else
    {
        engine::Preferences::SetInt(FIRST_LAUNCH_KEY, 1);
        SetVolumeBGM(FIRST_VOLUME);
        SetVolumeEffect(FIRST_VOLUME);
    }
    // The switches are stored inverted, 0 for on and 1 for off, so a missing key reads as 0 and
    // leaves the sound on.
    switchEffectAudio = engine::Preferences::GetInt(SWITCH_EFFECT_KEY, 0) == 0;
    switchBGM = engine::Preferences::GetInt(SWITCH_BGM_KEY, 0) == 0;
    if (_audioBackground)
        _audioBackground->SetEnabled(switchBGM);
}

engine::AudioSource* AudioManager::GetMusicSource() const { return _audioBackground.Get(); }

engine::AudioSource* AudioManager::GetEffectSource() const { return _audioDialog.Get(); }

void AudioManager::SetVolumeBGM(float value)
{
    volume_bg = std::clamp(value, 0.0f, 1.0f);
    if (_audioBackground)
        _audioBackground->SetVolume(volume_bg);
    engine::Preferences::SetFloat(BGM_VOLUME_KEY, volume_bg);
}

void AudioManager::SetVolumeEffect(float value)
{
    volume_effect = std::clamp(value, 0.0f, 1.0f);
    engine::Preferences::SetFloat(EFFECT_VOLUME_KEY, volume_effect);
}

void AudioManager::SetSwitchBGMAudio(bool on)
{
    switchBGM = on;
    if (_audioBackground)
        _audioBackground->SetEnabled(on);
    engine::Preferences::SetInt(SWITCH_BGM_KEY, on ? 0 : 1);
}

void AudioManager::SetSwitchEffectAudio(bool on)
{
    switchEffectAudio = on;
    engine::Preferences::SetInt(SWITCH_EFFECT_KEY, on ? 0 : 1);
}

std::shared_ptr<engine::AudioClip> AudioManager::LoadClip(const std::string& path) const
{
    // Looked up first, so a missing sound gives the one line below and not the loader's too.
    if (!engine::Resources::FindFile(path, {".wav", ".ogg"}))
        return nullptr;
    return engine::AudioClip::Load(path);
}

std::shared_ptr<engine::AudioClip> AudioManager::EffectClip(const std::string& effectPath) const
{
    // Tested before the load, so switched-off effects cost no file access and log no missing file.
    if (!switchEffectAudio || effectPath.empty())
        return nullptr;
    std::shared_ptr<engine::AudioClip> clip = LoadClip(effectPath);
    if (!clip)
        ClipNotFound(effectPath);
    return clip;
}

bool AudioManager::ReadyEffectSource(const std::shared_ptr<engine::AudioClip>& clip)
{
    // Tested again although EffectClip did so, because callers can also enter directly with a
    // clip.
    if (!switchEffectAudio)
        return false;
    if (!clip)
    {
        Utility::Debug::LogError("音效_clip为 null，请检测");
        return false;
    }
    if (!_audioDialog)
        return false;
    // SetVolumeEffect does not touch the source, so a new effect volume reaches it here, just
    // before the next effect plays.
    _audioDialog->SetVolume(volume_effect);
    return true;
}

void AudioManager::Play(const std::string& effectPath)
{
    if (std::shared_ptr<engine::AudioClip> clip = EffectClip(effectPath))
        Play(clip);
}

void AudioManager::Play(const std::shared_ptr<engine::AudioClip>& clip)
{
    if (!ReadyEffectSource(clip))
        return;
    _audioDialog->SetClip(clip);
    _audioDialog->Play();
}

void AudioManager::PlayOneShot(const std::string& effectPath)
{
    if (std::shared_ptr<engine::AudioClip> clip = EffectClip(effectPath))
        PlayOneShot(clip);
}

void AudioManager::PlayOneShot(const std::shared_ptr<engine::AudioClip>& clip)
{
    if (ReadyEffectSource(clip))
        _audioDialog->PlayOneShot(clip);
}

void AudioManager::PlayBGM(const std::string& _bgmPath, bool _loop)
{
    // StopBGM and PauseBGM leave lastBGMPath as it is, so asking for the same path after them does
    // nothing; RestartBGM is the call that plays it again.
    if (_bgmPath.empty() || _bgmPath == lastBGMPath)
        return;
    // Remembered before the load, so a missing file is logged once and not at every repeated
    // request for the same path.
    lastBGMPath = _bgmPath;
    std::shared_ptr<engine::AudioClip> clip = LoadClip(_bgmPath);
    if (!clip)
    {
        ClipNotFound(_bgmPath);
        return;
    }
    PlayBGM(clip, _loop);
}

void AudioManager::PlayBGM(const std::shared_ptr<engine::AudioClip>& _clip, bool _loop)
{
    if (!_audioBackground)
        return;
    _audioBackground->SetClip(_clip);
    _audioBackground->SetLoop(_loop);
    _audioBackground->SetVolume(volume_bg);
    // With music off, the clip, loop flag and volume are still set, so RestartBGM can play this
    // clip once music is switched on.
    if (switchBGM)
        _audioBackground->Play();
}

void AudioManager::PauseBGM()
{
    if (_audioBackground)
        _audioBackground->Pause();
}

void AudioManager::StopBGM()
{
    if (_audioBackground)
        _audioBackground->Stop();
}

void AudioManager::RestartBGM()
{
    if (_audioBackground && switchBGM)
        _audioBackground->Play();
}

} // namespace KorvelFramework

#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace base
{
class FieldReader;
} // namespace base

namespace engine
{
class AudioClip;
} // namespace engine

namespace gamekit
{

/// The sound player: a library of clips by name ("win", "lose", "button", …, authored on the component
/// as name → sound resource path) played as one-shots with a volume and a pitch. Nothing plays while
/// the Volume setting is off; without an audio device playing is silent (the engine says so once).
///
/// The library and the operations are process-wide; the component only brings the authored names in.
class AudioController : public engine::Component
{
public:
    /// Back to the first-use state: the session's state is destroyed and made afresh on next use
    /// (GamekitServices::Shutdown calls this).
    static void Shutdown();
    /// Authored library: clip name → sound resource path (without extension).
    std::map<std::string, std::string> sounds;

    /// Adds the component's authored clips to the library.
    void Init();
    /// Adds or replaces one clip of the library.
    static void RegisterSound(const std::string& name, const std::string& resourcePath);
    /// The clip of a name, loaded on first use; null (logged once per name) when unknown or missing.
    static std::shared_ptr<engine::AudioClip> GetSound(const std::string& name);

    /// Plays a clip of the library once; `volumePercentage` 0..1 of full volume, `pitch` 1 as recorded.
    static void PlaySound(const std::string& name, float volumePercentage = 1.0f, float pitch = 1.0f);
    /// Plays a clip once.
    static void PlaySound(const std::shared_ptr<engine::AudioClip>& clip, float volumePercentage = 1.0f,
                          float pitch = 1.0f);
    /// Raised for every sound played (clip, volume, pitch), also where no audio device is heard.
    static engine::Event<const engine::AudioClip&, float, float>& OnSoundPlayed();

    /// Reads "sounds": {"win": "Audio/Win", …}.
    static void ReadFields(AudioController& controller, base::FieldReader& fields);
};

} // namespace gamekit

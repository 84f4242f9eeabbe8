/*
 * Plays named sounds as one-shots from a library shared by the whole process. Init copies the
 * component's authored names into it, and GetSound turns a name into a clip, loading it on the
 * first request and keeping it afterwards. Playing by name goes through GetSound to the clip
 * overload, which checks the Volume setting, plays and then raises the event.
 */
#include "gamekit/audio/AudioController.h"

#include <algorithm>
#include <set>

#include "base/FieldReader.h"
#include "base/Log.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/ServiceSlot.h"
#include "gamekit/settings/Settings.h"

namespace gamekit
{
namespace
{
struct Library
{
    std::map<std::string, std::string> paths;
    std::map<std::string, std::shared_ptr<engine::AudioClip>> clips;
    // Names already warned about, so a missing sound that is asked for again and again fills one
    // log line.
    std::set<std::string> reported;
};

engine::ServiceSlot<Library> librarySlot;

Library& TheLibrary() { return librarySlot.Get(); }
} // namespace

void AudioController::Init()
{
    for (const auto& [name, path] : sounds)
        RegisterSound(name, path);
}

void AudioController::RegisterSound(const std::string& name, const std::string& resourcePath)
{
    Library& library = TheLibrary();
    library.paths[name] = resourcePath;
    // Forgetting the loaded clip makes the next GetSound load from the new path; forgetting the
    // report lets a bad new path be logged too.
    library.clips.erase(name);
    library.reported.erase(name);
}

std::shared_ptr<engine::AudioClip> AudioController::GetSound(const std::string& name)
{
    Library& library = TheLibrary();
    if (const auto it = library.clips.find(name); it != library.clips.end())
        return it->second;
    std::shared_ptr<engine::AudioClip> clip;
    if (const auto path = library.paths.find(name); path != library.paths.end())
        clip = engine::AudioClip::Load(path->second);
    if (!clip)
    {
        // The insert succeeds just once per name. A failed load is not remembered in clips, so a
        // later request tries the path again.
        if (library.reported.insert(name).second)
            base::Log::Warning("AudioController: no sound \"" + name + "\" in the library");
        return nullptr;
    }
    library.clips[name] = clip;
    return clip;
}

void AudioController::PlaySound(const std::string& name, float volumePercentage, float pitch)
{
    // Checked before GetSound, so a muted game neither loads a clip nor logs a missing one.
    if (!Settings::GetBool(SettingKey::Volume))
        return;
    PlaySound(GetSound(name), volumePercentage, pitch);
}

void AudioController::PlaySound(const std::shared_ptr<engine::AudioClip>& clip, float volumePercentage,
                                float pitch)
{
    if (!clip || !Settings::GetBool(SettingKey::Volume))
        return;
    // A volume of 1.5 plays as 1 and a negative one as 0; listeners get this clamped value, while
    // the pitch passes through unchanged.
    const float volume = std::clamp(volumePercentage, 0.0f, 1.0f);
    engine::AudioDevice::PlayDetached(clip, volume, pitch);
    OnSoundPlayed().Invoke(*clip, volume, pitch);
}

namespace
{
engine::ServiceSlot<engine::Event<const engine::AudioClip&, float, float>> onSoundPlayedSlot;
} // namespace

engine::Event<const engine::AudioClip&, float, float>& AudioController::OnSoundPlayed() { return onSoundPlayedSlot.Get(); }

void AudioController::ReadFields(AudioController& controller, base::FieldReader& fields)
{
    if (!fields.Has("sounds"))
        return;
    const base::FieldReader sounds = fields.Member("sounds");
    if (!sounds.IsObject())
    {
        fields.Fail("sounds", "expected an object of names and sound paths");
        return;
    }
    // An entry that is not text is reported under its own key, such as "sounds.win", and adds
    // nothing to the map.
    sounds.EachMember([&](const std::string& name, const base::FieldReader& path) {
        if (!path.IsText())
            fields.Fail("sounds." + name, "expected a sound resource path");
        else
            controller.sounds[name] = path.AsText();
        return true;
    });
}

void AudioController::Shutdown()
{
    // The registered paths go with the library, so Init or RegisterSound must run again before a
    // name can be found.
    librarySlot.Shutdown();
    onSoundPlayedSlot.Shutdown();
}

} // namespace gamekit

/*
 * Owns the OpenAL device, its context, the voices and the clip buffers, all in one State. Open is
 * the gate: the calls that need sound go through it, and it tries once and keeps the outcome until
 * Shutdown. Sources own voices made by CreateVoice, while one-shots use a separate pool that this
 * code manages itself. Buffers are made per clip on first use and freed when the clip dies or the
 * device closes.
 */
#include "engine/audio/AudioDevice.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <unordered_map>
#include <vector>

#include "base/Log.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/OpenAlLibrary.h"

namespace engine
{
namespace
{
constexpr std::size_t DETACHED_VOICES = 16;

// The clip is held because ReleaseBuffer, run when a clip dies, looks only through the owned
// voices and would not detach the buffer from this one.
struct Detached
{
    ALuint voice = 0;
    std::shared_ptr<AudioClip> clip; // kept alive while it plays
};

struct State
{
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    // Set by the first attempt whether it succeeds or not, so a machine without sound is probed
    // and logged once instead of on each play.
    bool tried = false;
    bool available = false;
    float masterVolume = 1.0f;
    std::string preferred;
    // Starts at 0 and grows only on a successful opening, so the first open device has generation
    // 1.
    std::uint64_t generation = 0;
    // Keys are not owned; a clip's destructor removes its entry through ReleaseBuffer.
    std::unordered_map<const AudioClip*, ALuint> buffers;
    std::vector<ALuint> voices;
    std::vector<Detached> detached;
    std::unique_ptr<OpenAlLibrary> library; // opened with the first device, kept for later openings
};

State& Get()
{
    // Never destroyed: clips held in static caches release their buffers during static destruction.
    static auto* state = new State();
    return *state;
}

// Called only once the library is open: every caller holds a voice or buffer of an open device.
const OpenAlLibrary& Al() { return *Get().library; }

// On Linux desktops and servers: without a sound card or a sound server there is nothing to open, and
// asking the library anyway fills the console with its drivers' complaints.
bool MayHaveOutput()
{
#if defined(__linux__) && !defined(__ANDROID__)
    // A set driver or server variable counts as a wish for sound, even where no sound card shows.
    if (std::getenv("ALSOFT_DRIVERS") || std::getenv("PULSE_SERVER") || std::filesystem::exists("/dev/snd"))
        return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime)
        return false;
    // Looks for the sockets of a PulseAudio or PipeWire server in the user's runtime folder.
    const std::filesystem::path folder(runtime);
    return std::filesystem::exists(folder / "pulse" / "native") || std::filesystem::exists(folder / "pipewire-0");
#else
    return true;
#endif
}

bool Open()
{
    State& state = Get();
    if (state.tried)
        return state.available;
    state.tried = true;
    // A device chosen by name skips the probe and is always tried.
    if (state.preferred.empty() && !MayHaveOutput())
    {
        base::Log::Info("Audio: no output device, sound is off");
        return false;
    }
    if (!state.library)
    {
        std::string error;
        state.library = OpenAlLibrary::Open(OpenAlLibrary::DEFAULT_NAME, error);
        if (!state.library)
        {
            base::Log::Error(std::string("Audio: the sound library ") + OpenAlLibrary::DEFAULT_NAME + " could not be opened (" +
                       error + "), sound is off");
            return false;
        }
    }
    state.device = Al().alcOpenDevice(state.preferred.empty() ? nullptr : state.preferred.c_str());
    if (state.device)
        state.context = Al().alcCreateContext(state.device, nullptr);
    // A null context also covers a device that did not open. The cleanup destroys the context
    // before closing the device it belongs to, and clears both so that a later attempt starts from
    // null.
    if (!state.context || !Al().alcMakeContextCurrent(state.context))
    {
        if (state.context)
            Al().alcDestroyContext(state.context);
        if (state.device)
            Al().alcCloseDevice(state.device);
        state.device = nullptr;
        state.context = nullptr;
        base::Log::Info("Audio: no output device, sound is off");
        return false;
    }
    state.available = true;
    ++state.generation;
    // Applies a volume that was set while no device was open.
    Al().alListenerf(AL_GAIN, state.masterVolume);
    return true;
}

bool IsPlaying(ALuint voice)
{
    ALint playing = AL_STOPPED;
    Al().alGetSourcei(voice, AL_SOURCE_STATE, &playing);
    return playing == AL_PLAYING;
}
} // namespace

bool AudioDevice::IsAvailable() { return Open(); }

const OpenAlLibrary& AudioDevice::Library() { return Al(); }

// Does not open the device: the value is kept, and Open applies it later.
void AudioDevice::SetMasterVolume(float volume)
{
    State& state = Get();
    state.masterVolume = std::clamp(volume, 0.0f, 1.0f);
    if (state.available)
        Al().alListenerf(AL_GAIN, state.masterVolume);
}

float AudioDevice::GetMasterVolume() { return Get().masterVolume; }

// Has no effect on a device already open, or on a failed attempt, until Shutdown clears tried.
void AudioDevice::SetPreferredDevice(const std::string& name) { Get().preferred = name; }

std::uint64_t AudioDevice::Generation() { return Get().generation; }

// The preferred name, master volume, generation and loaded library survive, so the next opening
// carries on with them. Voice ids held elsewhere become stale, and the generation raised by that
// opening tells their holders so.
void AudioDevice::Shutdown()
{
    State& state = Get();
    if (state.available)
    {
        // Voices go before buffers because OpenAL refuses to delete a buffer that a source still
        // has attached.
        for (ALuint voice : state.voices)
        {
            Al().alSourceStop(voice);
            Al().alDeleteSources(1, &voice);
        }
        for (const Detached& d : state.detached)
        {
            Al().alSourceStop(d.voice);
            Al().alDeleteSources(1, &d.voice);
        }
        for (const auto& [clip, buffer] : state.buffers)
            Al().alDeleteBuffers(1, &buffer);
        Al().alcMakeContextCurrent(nullptr);
        Al().alcDestroyContext(state.context);
        Al().alcCloseDevice(state.device);
    }
    state.voices.clear();
    state.detached.clear();
    state.buffers.clear();
    state.device = nullptr;
    state.context = nullptr;
    state.available = false;
    state.tried = false;
}

unsigned AudioDevice::CreateVoice()
{
    if (!Open())
        return 0;
    ALuint voice = 0;
    Al().alGenSources(1, &voice);
    if (Al().alGetError() != AL_NO_ERROR)
        return 0;
    Al().alSourcei(voice, AL_SOURCE_RELATIVE, AL_TRUE); // flat sound: the voice sits on the listener
    Get().voices.push_back(voice);
    return voice;
}

// Ids not in the list are ignored, so 0 or an id already destroyed does no harm.
void AudioDevice::DestroyVoice(unsigned voice)
{
    State& state = Get();
    if (!state.available || voice == 0)
        return;
    const auto it = std::find(state.voices.begin(), state.voices.end(), voice);
    if (it == state.voices.end())
        return;
    state.voices.erase(it);
    const ALuint id = voice;
    Al().alSourceStop(id);
    Al().alDeleteSources(1, &id);
}

// Returns 0 for an empty clip, a closed device or a failed upload. A failure is not stored, so the
// next play tries again.
unsigned AudioDevice::BufferFor(const AudioClip& clip)
{
    if (!Open() || clip.GetSamples().empty())
        return 0;
    State& state = Get();
    if (const auto it = state.buffers.find(&clip); it != state.buffers.end())
        return it->second;
    ALuint buffer = 0;
    Al().alGenBuffers(1, &buffer);
    // The size is in bytes: one second of stereo at 44100 Hz is 88200 samples, 176400 bytes.
    Al().alBufferData(buffer, clip.GetChannels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, clip.GetSamples().data(),
                 static_cast<ALsizei>(clip.GetSamples().size() * sizeof(std::int16_t)), clip.GetSampleRate());
    if (Al().alGetError() != AL_NO_ERROR)
    {
        Al().alDeleteBuffers(1, &buffer);
        base::Log::Error("Audio: clip \"" + clip.GetName() + "\" could not be handed to the device");
        return 0;
    }
    state.buffers[&clip] = buffer;
    return buffer;
}

// Does not call Open, so the death of a clip never starts the device.
void AudioDevice::ReleaseBuffer(const AudioClip& clip)
{
    State& state = Get();
    const auto it = state.buffers.find(&clip);
    if (it == state.buffers.end())
        return;
    const ALuint buffer = it->second;
    state.buffers.erase(it);
    if (!state.available)
        return;
    // A buffer still attached to a voice cannot be deleted: detach it first.
    for (ALuint voice : state.voices)
    {
        ALint attached = 0;
        Al().alGetSourcei(voice, AL_BUFFER, &attached);
        if (static_cast<ALuint>(attached) == buffer)
        {
            // OpenAL rejects a buffer change on a playing or paused source, so the voice is
            // stopped first.
            Al().alSourceStop(voice);
            Al().alSourcei(voice, AL_BUFFER, 0);
        }
    }
    Al().alDeleteBuffers(1, &buffer);
}

void AudioDevice::PlayDetached(const std::shared_ptr<AudioClip>& clip, float volume, float pitch)
{
    if (!clip || !Open())
        return;
    const ALuint buffer = BufferFor(*clip);
    if (buffer == 0)
        return;
    State& state = Get();
    Detached* slot = nullptr;
    // Takes the first voice that is not playing, then grows the pool up to DETACHED_VOICES, and
    // only then interrupts a playing one.
    for (Detached& d : state.detached)
        if (!IsPlaying(d.voice))
        {
            slot = &d;
            break;
        }
    if (!slot && state.detached.size() < DETACHED_VOICES)
    {
        Detached fresh;
        Al().alGenSources(1, &fresh.voice);
        Al().alSourcei(fresh.voice, AL_SOURCE_RELATIVE, AL_TRUE);
        state.detached.push_back(fresh);
        slot = &state.detached.back();
    }
    // The rotation moves the front entry to the back, so A B C becomes B C A and A is reused;
    // repeated calls thus take turns through the pool.
    if (!slot)
    {
        // Every voice is busy: the oldest one-shot gives way.
        std::rotate(state.detached.begin(), state.detached.begin() + 1, state.detached.end());
        slot = &state.detached.back();
    }
    Al().alSourceStop(slot->voice);
    Al().alSourcei(slot->voice, AL_BUFFER, static_cast<ALint>(buffer));
    // OpenAL accepts no negative gain and no pitch of zero or less, so both are limited here.
    Al().alSourcef(slot->voice, AL_GAIN, std::max(volume, 0.0f));
    Al().alSourcef(slot->voice, AL_PITCH, std::clamp(pitch, 0.01f, 8.0f));
    Al().alSourcei(slot->voice, AL_LOOPING, AL_FALSE);
    Al().alSourcePlay(slot->voice);
    // Must follow the buffer change above: this may drop the last share of the previous clip,
    // whose destructor deletes its buffer, and that buffer must no longer be attached. A finished
    // clip stays held until its voice is reused or the device closes.
    slot->clip = clip;
}

int AudioDevice::CountPlayingDetached()
{
    State& state = Get();
    if (!state.available)
        return 0;
    int count = 0;
    for (const Detached& d : state.detached)
        count += IsPlaying(d.voice) ? 1 : 0;
    return count;
}

} // namespace engine

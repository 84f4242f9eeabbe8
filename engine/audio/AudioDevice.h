#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine
{

class AudioClip;
class OpenAlLibrary;

/// The process's one sound output (OpenAL Soft), opened on first use. Where there is no audio device
/// (servers, CI) it says so once in an info line and everything that plays sound quietly does
/// nothing: sound is never a reason to fail.
class AudioDevice
{
public:
    /// True when sound can be heard; opens the device on the first call.
    static bool IsAvailable();
    /// The master volume 0..1 for every source (the settings' sound switch).
    static void SetMasterVolume(float volume);
    static float GetMasterVolume();
    /// Closes the device (at exit, or tests); the next use opens it again.
    static void Shutdown();
    /// Chooses an output device by name for the next opening (empty: the system's default).
    static void SetPreferredDevice(const std::string& name);
    /// Grows each time the device is opened, so voices of an earlier opening are recognised as gone.
    static std::uint64_t Generation();

    // --- For AudioSource: voices and buffers on the device (0 when unavailable).
    /// The sound library's entry points; only while the device is open (a voice is held).
    static const OpenAlLibrary& Library();
    static unsigned CreateVoice();
    static void DestroyVoice(unsigned voice);
    /// The device buffer of a clip, uploaded on first use.
    static unsigned BufferFor(const AudioClip& clip);
    /// Frees a clip's buffer (the clip is going away).
    static void ReleaseBuffer(const AudioClip& clip);
    /// Plays a clip once on a pooled voice with no owner (one-shots that outlive their source).
    static void PlayDetached(const std::shared_ptr<AudioClip>& clip, float volume, float pitch);
    /// Detached voices playing now (tests and debug overlays).
    static int CountPlayingDetached();
};

} // namespace engine

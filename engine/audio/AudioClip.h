#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine
{

/// A decoded sound: 16-bit PCM samples, mono or stereo, interleaved. Clips are decoded once on the
/// CPU (WAV, OGG Vorbis) and shared; their copy on the audio device is made on first play.
class AudioClip
{
public:
    /// A clip from interleaved samples.
    AudioClip(std::string name, std::vector<std::int16_t> samples, int channels, int sampleRate);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    /// Loads a ".wav" or ".ogg" resource by path without extension (cached); null and one log line when
    /// missing or undecodable.
    static std::shared_ptr<AudioClip> Load(const std::string& resourcePath);
    /// Decodes a WAV file in memory (PCM 8/16/24/32-bit or 32-bit float); null and one log line when broken.
    static std::shared_ptr<AudioClip> FromWav(const std::vector<std::uint8_t>& bytes, const std::string& name);
    /// Decodes an OGG Vorbis file in memory; null and one log line when broken.
    static std::shared_ptr<AudioClip> FromOgg(const std::vector<std::uint8_t>& bytes, const std::string& name);
    static void ClearCache();

    const std::string& GetName() const { return name; }
    const std::vector<std::int16_t>& GetSamples() const { return samples; }
    int GetChannels() const { return channels; }
    int GetSampleRate() const { return sampleRate; }
    /// Sample frames (samples per channel).
    std::size_t GetFrameCount() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
    float GetLength() const;

private:
    std::string name;
    std::vector<std::int16_t> samples;
    int channels;
    int sampleRate;
};

} // namespace engine

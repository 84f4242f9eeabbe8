/*
 * Turns WAV and OGG Vorbis files into 16-bit interleaved clips and shares them by resource path.
 * Load looks in the cache, then finds and reads the file, picks a decoder by its extension and
 * stores the clip only if it decoded. Both decoders work on bytes in memory and leave the cache
 * alone, so they can be called without Load. Failures go through Refuse, which logs the reason and
 * yields the null that the caller passes on.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include "base/Files.h"
#include "base/Log.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Resources.h"
#include "engine/core/ServiceSlot.h"

namespace engine
{
namespace
{
ServiceSlot<std::unordered_map<std::string, std::shared_ptr<AudioClip>>> cacheSlot;

std::unordered_map<std::string, std::shared_ptr<AudioClip>>& Cache() { return cacheSlot.Get(); }

// Reads little-endian whatever the host's byte order. The top byte is widened to unsigned before
// its shift, since a value of 0x80 or more would not fit a signed int there: 00 00 00 80 gives
// 2147483648.
std::uint32_t Read32(const std::uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24); }
std::uint16_t Read16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

std::shared_ptr<AudioClip> Refuse(const std::string& name, const std::string& problem)
{
    base::Log::Error("AudioClip: \"" + name + "\" " + problem);
    return nullptr;
}

std::int16_t ToSample(float value) { return static_cast<std::int16_t>(std::clamp(value, -1.0f, 1.0f) * 32767.0f); }
} // namespace

AudioClip::AudioClip(std::string clipName, std::vector<std::int16_t> clipSamples, int clipChannels, int clipRate)
    : name(std::move(clipName)), samples(std::move(clipSamples)), channels(clipChannels), sampleRate(clipRate)
{
}

// The device keys its buffers by the clip's address, so the entry must go with the clip; a later
// clip at the same address would otherwise play this one's sound.
AudioClip::~AudioClip() { AudioDevice::ReleaseBuffer(*this); }

float AudioClip::GetLength() const
{
    return sampleRate > 0 ? static_cast<float>(GetFrameCount()) / static_cast<float>(sampleRate) : 0.0f;
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& resourcePath)
{
    if (const auto it = Cache().find(resourcePath); it != Cache().end())
        return it->second;
    const std::optional<std::string> file = Resources::FindFile(resourcePath, {".wav", ".ogg"});
    if (!file)
        return Refuse(resourcePath, "not found (.wav or .ogg)");
    const std::optional<std::vector<std::uint8_t>> bytes = base::Files::ReadBytes(*file);
    if (!bytes)
        return Refuse(resourcePath, "cannot be read");
    const bool ogg = file->size() > 4 && file->compare(file->size() - 4, 4, ".ogg") == 0;
    std::shared_ptr<AudioClip> clip = ogg ? FromOgg(*bytes, resourcePath) : FromWav(*bytes, resourcePath);
    // A failed load is not remembered: asking for the same path again searches, and logs, again.
    if (clip)
        Cache()[resourcePath] = clip;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromWav(const std::vector<std::uint8_t>& bytes, const std::string& name)
{
    const std::size_t size = bytes.size();
    const std::uint8_t* data = bytes.data();
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
        return Refuse(name, "is not a WAV file");
    int format = 0, channels = 0, rate = 0, bits = 0;
    const std::uint8_t* pcm = nullptr;
    std::size_t pcmSize = 0;
    // Each pass needs a full 8-byte chunk header (a 4-byte tag and a 4-byte size). Chunks with
    // other tags are stepped over.
    for (std::size_t at = 12; at + 8 <= size;)
    {
        const std::uint32_t chunkSize = Read32(data + at + 4);
        const std::uint8_t* chunk = data + at + 8;
        const std::size_t available = size - (at + 8);
        if (std::memcmp(data + at, "fmt ", 4) == 0)
        {
            // chunkSize is what the file claims and available is what is really there; both must
            // cover the fields read below.
            if (chunkSize < 16 || available < 16)
                return Refuse(name, "has a short format chunk");
            format = Read16(chunk);
            channels = Read16(chunk + 2);
            rate = static_cast<int>(Read32(chunk + 4));
            bits = Read16(chunk + 14);
            if (format == 0xFFFE && chunkSize >= 26 && available >= 26)
                format = Read16(chunk + 24); // the sub-format of an extensible header
        }
        else if (std::memcmp(data + at, "data", 4) == 0)
        {
            // The walk ends at the samples, so a format chunk placed after them is not seen and
            // the file is refused below.
            pcm = chunk;
            pcmSize = std::min<std::size_t>(chunkSize, available); // a truncated file keeps what it has
            break;
        }
        // Chunks are padded to an even length, and the size leaves the pad byte out: a size of 5
        // advances by 8 + 5 + 1 = 14.
        at += 8 + static_cast<std::size_t>(chunkSize) + (chunkSize & 1u);
    }
    if (!pcm || format == 0)
        return Refuse(name, "has no format or no data chunk");
    const bool integer = format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    const bool floating = format == 3 && bits == 32;
    if (!integer && !floating)
        return Refuse(name, "uses an unsupported sample format (" + std::to_string(format) + ", " + std::to_string(bits) +
                                " bits)");
    if (channels < 1 || channels > 2 || rate < 1000 || rate > 384000)
        return Refuse(name, "needs one or two channels at a usual sample rate");
    const std::size_t bytesPerSample = static_cast<std::size_t>(bits / 8);
    // Rounds down to whole frames, so a cut file cannot leave half a stereo pair: 11 bytes of
    // 16-bit stereo give 11 / 2 = 5, 5 / 2 = 2 frames, 4 samples.
    const std::size_t count = pcmSize / bytesPerSample / static_cast<std::size_t>(channels) * static_cast<std::size_t>(channels);
    std::vector<std::int16_t> samples(count);
    for (std::size_t i = 0; i < count; ++i)
    {
        const std::uint8_t* s = pcm + i * bytesPerSample;
        // 8-bit samples are unsigned around 128, so 0 becomes -32768, 128 becomes 0 and 255
        // becomes 32512. The 24- and 32-bit integers keep only their top two bytes.
        if (floating)
        {
            float value;
            std::memcpy(&value, s, sizeof value);
            samples[i] = ToSample(value);
        }
        else if (bits == 8)
            samples[i] = static_cast<std::int16_t>((s[0] - 128) << 8);
        else if (bits == 16)
            samples[i] = static_cast<std::int16_t>(Read16(s));
        else if (bits == 24)
            samples[i] = static_cast<std::int16_t>(s[1] | (s[2] << 8));
        else
            samples[i] = static_cast<std::int16_t>(Read16(s + 2));
    }
    return std::make_shared<AudioClip>(name, std::move(samples), channels, rate);
}

std::shared_ptr<AudioClip> AudioClip::FromOgg(const std::vector<std::uint8_t>& bytes, const std::string& name)
{
    // The decoder takes the length as an int, hence the upper limit.
    if (bytes.empty() || bytes.size() > 0x7FFFFFFF)
        return Refuse(name, "is empty or too large");
    int channels = 0, rate = 0;
    short* decoded = nullptr;
    const int frames = stb_vorbis_decode_memory(bytes.data(), static_cast<int>(bytes.size()), &channels, &rate, &decoded);
    if (frames <= 0 || !decoded || channels < 1)
    {
        std::free(decoded);
        return Refuse(name, "is not a readable OGG Vorbis file");
    }
    // More than two channels: keep the front pair.
    const int kept = std::min(channels, 2);
    // The count returned is per channel. With six channels, frame 2, channel 1 is read from index
    // 13 and written to index 5.
    std::vector<std::int16_t> samples(static_cast<std::size_t>(frames) * static_cast<std::size_t>(kept));
    for (int f = 0; f < frames; ++f)
        for (int c = 0; c < kept; ++c)
            samples[static_cast<std::size_t>(f * kept + c)] = decoded[static_cast<std::size_t>(f) * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)];
    std::free(decoded);
    return std::make_shared<AudioClip>(name, std::move(samples), kept, rate);
}

// Drops only the cache's share of the clips; one that a source still holds lives on.
void AudioClip::ClearCache() { cacheSlot.Shutdown(); }

} // namespace engine

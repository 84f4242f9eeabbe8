/*
 * Checks that WAV bytes decode to 16-bit samples and that damaged or unsupported input gives no
 * clip. The tests build their WAV files in memory with one helper, so each can vary the format,
 * channels, rate, bit depth or payload alone. Those bytes go straight to the decoder, except in
 * the last test, which writes them to a temporary folder and loads them by resource path. That
 * test changes the process-wide data path and clip cache, and puts both back before it ends.
 */
#include <unistd.h>
#include <cmath>
#include <cstring>
#include <filesystem>

#include <gtest/gtest.h>

#include "base/Files.h"
#include "base/Log.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Paths.h"

namespace engine::test
{
namespace
{
// Writes the low byte first, the order WAV files use, so 0x4000 becomes 00 40. The casts keep only
// the lowest eight bits of each part.
void Put16(std::vector<std::uint8_t>& out, std::uint16_t v)
{
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
// The low half goes first, so the whole value is little-endian: 22050 is 0x5622 and becomes 22 56
// 00 00.
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    Put16(out, static_cast<std::uint16_t>(v));
    Put16(out, static_cast<std::uint16_t>(v >> 16));
}

// A WAV file with an extra chunk before the data, as editors write them.
std::vector<std::uint8_t> Wav(int format, int channels, int rate, int bits, const std::vector<std::uint8_t>& pcm)
{
    std::vector<std::uint8_t> out = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' '};
    Put32(out, 16);
    Put16(out, static_cast<std::uint16_t>(format));
    Put16(out, static_cast<std::uint16_t>(channels));
    Put32(out, static_cast<std::uint32_t>(rate));
    // Bytes per second: 22050 Hz with two channels of 16 bits gives 88200. The next field is the
    // size of one frame, here 4 bytes.
    Put32(out, static_cast<std::uint32_t>(rate * channels * bits / 8));
    Put16(out, static_cast<std::uint16_t>(channels * bits / 8));
    Put16(out, static_cast<std::uint16_t>(bits));
    for (char c : std::string("LIST"))
        out.push_back(static_cast<std::uint8_t>(c));
    // The chunk declares 3 bytes although 4 follow, because RIFF does not count the padding byte.
    // A reader that fails to round up to an even offset looks for the data chunk one byte too
    // early.
    Put32(out, 3);
    out.insert(out.end(), {1, 2, 3, 0}); // odd size, padded
    for (char c : std::string("data"))
        out.push_back(static_cast<std::uint8_t>(c));
    Put32(out, static_cast<std::uint32_t>(pcm.size()));
    out.insert(out.end(), pcm.begin(), pcm.end());
    // The RIFF size leaves out its own 8-byte header and is known only once every chunk is in
    // place, so it is patched over the four zeros written at the start.
    const auto riff = static_cast<std::uint32_t>(out.size() - 8);
    std::memcpy(out.data() + 4, &riff, 4);
    return out;
}

TEST(AudioClip, DecodesTheCommonWavSampleFormats)
{
    struct Case
    {
        const char* label;
        int format;
        int channels;
        int bits;
        std::vector<std::uint8_t> pcm;
        std::vector<std::int16_t> expected;
    };
    const float half = 0.5f;
    std::vector<std::uint8_t> floats(8);
    const float values[] = {half, -1.5f}; // out of range is clamped
    std::memcpy(floats.data(), values, 8);
    // The 8-bit samples are unsigned around 128, so 255 becomes 127 * 256 and 0 becomes -32768.
    // The 24-bit value 0x4000FF loses its low byte and leaves 0x4000. Floats scale by 32767 and
    // truncate: 0.5 gives 16383, and -1.5 is first clamped to -1.
    const Case cases[] = {
        {"16-bit stereo", 1, 2, 16, {0x00, 0x40, 0x00, 0xC0}, {16384, -16384}},
        {"8-bit mono", 1, 1, 8, {128, 255, 0}, {0, 127 << 8, -32768}},
        {"24-bit mono", 1, 1, 24, {0xFF, 0x00, 0x40}, {16384}},
        {"float mono", 3, 1, 32, floats, {16383, -32767}},
    };
    for (const Case& c : cases)
    {
        const std::shared_ptr<AudioClip> clip = AudioClip::FromWav(Wav(c.format, c.channels, 22050, c.bits, c.pcm), c.label);
        ASSERT_TRUE(clip) << c.label;
        EXPECT_EQ(clip->GetChannels(), c.channels) << c.label;
        EXPECT_EQ(clip->GetSampleRate(), 22050) << c.label;
        EXPECT_EQ(clip->GetSamples(), c.expected) << c.label;
    }
}

TEST(AudioClip, LengthCountsFramesNotSamples)
{
    // One second is 44100 frames of two 2-byte samples, 176400 bytes. Counting samples instead
    // would give 88200 and a length of two seconds.
    const std::vector<std::uint8_t> second(44100 * 2 * 2, 0);
    const std::shared_ptr<AudioClip> clip = AudioClip::FromWav(Wav(1, 2, 44100, 16, second), "stereo");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->GetFrameCount(), 44100u);
    EXPECT_FLOAT_EQ(clip->GetLength(), 1.0f);
}

TEST(AudioClip, BrokenFilesAreRefusedWithOneLine)
{
    const std::vector<std::vector<std::uint8_t>> broken = {
        {},
        {'R', 'I', 'F', 'F'},
        Wav(2, 1, 22050, 4, {1, 2}),    // ADPCM
        Wav(1, 6, 22050, 16, {0, 0}),   // six channels
        Wav(1, 1, 10, 16, {0, 0}),      // absurd rate
    };
    for (const auto& bytes : broken)
    {
        // A new capture for each input makes the count of one apply to that input alone.
        base::LogCapture log;
        EXPECT_FALSE(AudioClip::FromWav(bytes, "Sounds/Broken"));
        EXPECT_EQ(log.Lines().size(), 1u);
        EXPECT_TRUE(log.Contains("Sounds/Broken"));
    }
    // A data chunk that claims more than the file holds keeps what is there.
    std::vector<std::uint8_t> truncated = Wav(1, 1, 22050, 16, {0x10, 0x00, 0x20, 0x00});
    // The header still claims 4 bytes but 3 remain: one whole sample, 0x0010 = 16, and half of
    // another, which is dropped.
    truncated.resize(truncated.size() - 1);
    const std::shared_ptr<AudioClip> clip = AudioClip::FromWav(truncated, "short");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->GetSamples(), std::vector<std::int16_t>{16});
    base::LogCapture log;
    EXPECT_FALSE(AudioClip::FromOgg({'O', 'g', 'g', 'S', 0, 0}, "Sounds/NotVorbis"));
    EXPECT_TRUE(log.Contains("Sounds/NotVorbis"));
}

TEST(AudioClip, LoadsByResourcePathAndCaches)
{
    const auto data = std::filesystem::temp_directory_path() / ("sinkhaven-audio-test-" + std::to_string(::getpid()));
    const std::vector<std::uint8_t> wav = Wav(1, 1, 22050, 16, {0, 1, 0, 2});
    // Nothing here creates the Sounds folder, so the test relies on this call to make it.
    ASSERT_TRUE(base::Files::WriteAtomic((data / "Sounds" / "Pop.wav").string(),
                                   std::string_view(reinterpret_cast<const char*>(wav.data()), wav.size())));
    const std::string saved = Paths::DataPath();
    Paths::SetDataPath(data.string());
    AudioClip::ClearCache();
    const std::shared_ptr<AudioClip> clip = AudioClip::Load("Sounds/Pop");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->GetSamples().size(), 2u);
    // Comparing the pointers shows that the second load returns the cached clip, not an equal
    // copy.
    EXPECT_EQ(AudioClip::Load("Sounds/Pop"), clip);
    {
        base::LogCapture log;
        EXPECT_FALSE(AudioClip::Load("Sounds/Missing"));
    }
    AudioClip::ClearCache();
    Paths::SetDataPath(saved);
    std::filesystem::remove_all(data);
}

} // namespace
} // namespace engine::test

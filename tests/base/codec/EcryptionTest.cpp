/*
 * Checks the hashing, Base64, gzip, Brotli, HMAC and random helpers against known vectors and by
 * round trips. Compressed data travels either as raw bytes or as Base64 text, and the string forms
 * expect the latter. Failures are told in two ways: Base64Decrypt throws, while the decompressors
 * and the file hash return an empty string, which for a decompressor is also the result for empty
 * content. The cap on decompressed size is shared static state that one test lowers and puts back.
 */
#include "base/codec/Ecryption.h"

#include <unistd.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "base/Log.h"
#include "base/codec/Base64.h"

using KorvelFramework::Utility::Base64;
using KorvelFramework::Utility::Ecryption;

namespace
{
// Made with `gzip -N -9 levels.txt`: the header carries the FNAME field and a modification time.
const std::vector<std::uint8_t> GZIP_WITH_FILE_NAME = {
    0x1f, 0x8b, 0x08, 0x08, 0xa5, 0x35, 0x57, 0x69, 0x02, 0x03, 0x6c, 0x65, 0x76, 0x65, 0x6c, 0x73,
    0x2e, 0x74, 0x78, 0x74, 0x00, 0x0b, 0xce, 0xcc, 0xcb, 0xce, 0x48, 0x2c, 0x4b, 0xcd, 0x53, 0x28,
    0x49, 0x4c, 0xca, 0x49, 0x55, 0x48, 0x49, 0x2c, 0x49, 0xe4, 0xca, 0xc9, 0xcc, 0x4b, 0x55, 0x28,
    0x29, 0xcf, 0xe7, 0x02, 0x00, 0x90, 0x6b, 0x5b, 0xcd, 0x1e, 0x00, 0x00, 0x00};

std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }
} // namespace

TEST(EcryptionTest, Md5MatchesKnownDigests)
{
    struct Case
    {
        std::string_view input;
        std::string_view digest;
    };
    // MD5 works on 64-byte blocks, so the 80-digit input needs more than one, while the empty
    // input consists of padding alone.
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Ecryption::MD5HashString(c.input), c.digest) << c.input;
        EXPECT_EQ(Ecryption::MD5HashBytes(Bytes(c.input)), c.digest) << c.input;
    }
}

TEST(EcryptionTest, Md5OfFileAndMissingFile)
{
    const auto path = std::filesystem::temp_directory_path() / ("sinkhaven_md5_test.txt-" + std::to_string(::getpid()));
    {
        // The inner scope closes the stream, which puts "abc" on disk before the file is hashed.
        std::ofstream out(path, std::ios::binary);
        out << "abc";
    }
    EXPECT_EQ(Ecryption::MD5HashFile(path.string()), "900150983cd24fb0d6963f7d28e17f72");
    std::filesystem::remove(path);

    base::LogCapture capture;
    // A missing file gives no digest and no log line. The empty string cannot be confused with an
    // empty file, whose digest is d41d8cd98f00b204e9800998ecf8427e.
    EXPECT_EQ(Ecryption::MD5HashFile(path.string()), "");
    EXPECT_TRUE(capture.Lines().empty());
}

TEST(EcryptionTest, Md5OfUnreadablePathIsLogged)
{
    // A folder exists but cannot be read as a file.
    base::LogCapture capture;
    const std::string folder = std::filesystem::temp_directory_path().string();
    EXPECT_EQ(Ecryption::MD5HashFile(folder), "");
    EXPECT_TRUE(capture.Contains("KV.File is Error:" + folder));
}

TEST(EcryptionTest, Base64KnownVectorsBothWays)
{
    // RFC 4648 section 10.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"", ""},           {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {"\xff\xfe\xfd", "//79"},
    };
    // The inputs cover each remainder of a length divided by three: "f" needs two padding signs,
    // "fo" one and "foo" none. The last pair also reaches the slash of the alphabet.
    for (const auto& [plain, encoded] : cases)
    {
        EXPECT_EQ(Ecryption::Base64Encrypt(plain), encoded);
        EXPECT_EQ(Ecryption::Base64Decrypt(encoded), plain);
    }
}

TEST(EcryptionTest, Base64RoundTripsNonAsciiText)
{
    // Characters of one to four UTF-8 bytes, 20 bytes in all. That is six groups of three and two
    // bytes over, hence 28 characters ending in one padding sign.
    const std::string text = "Grüße, 你好 🕳";
    EXPECT_EQ(Ecryption::Base64Encrypt(text), "R3LDvMOfZSwg5L2g5aW9IPCflbM=");
    EXPECT_EQ(Ecryption::Base64Decrypt(Ecryption::Base64Encrypt(text)), text);
}

TEST(EcryptionTest, Base64RejectsMalformedText)
{
    // In "Zg==" two characters carry 12 bits for one byte, so the low four bits must be zero. "h"
    // is 33, binary 100001, and leaves a one there; ignoring it would let two texts decode to the
    // same byte.
    const std::string_view bad[] = {
        "Zg",       // no padding
        "Zg=",      // length not a multiple of four
        "Zm9v\n",   // line break
        "Zm 9",     // blank
        "Zm9-",     // URL alphabet
        "Z===",     // too much padding
        "=Zm9",     // padding first
        "Zg==Zm9v", // padding inside
        "Zh==",     // non-zero bits after the last character
        "Zm9=",     // non-zero bits after the last character
    };
    for (std::string_view text : bad)
    {
        EXPECT_THROW(Ecryption::Base64Decrypt(text), std::invalid_argument) << text;
        // Filled beforehand, so the empty check below proves that a failed decode clears the
        // output.
        std::vector<std::uint8_t> out{1, 2, 3};
        EXPECT_FALSE(Base64::TryDecode(text, out)) << text;
        EXPECT_TRUE(out.empty());
    }
}

TEST(EcryptionTest, GzipRoundTripAndHeader)
{
    const std::string text = "{\"level\":12,\"name\":\"Große Höhle\"}";
    const std::vector<std::uint8_t> bytes = Ecryption::GzipEncryptByte(text);
    // A gzip member has at least a 10-byte header and an 8-byte trailer.
    ASSERT_GE(bytes.size(), 18u);
    EXPECT_EQ(bytes[0], 0x1f);
    EXPECT_EQ(bytes[1], 0x8b);
    EXPECT_EQ(bytes[2], 0x08); // deflate
    // First the raw bytes, then the same text by way of the Base64 form.
    EXPECT_EQ(Ecryption::GzipDecrypt(std::span<const std::uint8_t>(bytes)), text);
    EXPECT_EQ(Ecryption::GzipDecrypt(Ecryption::GzipEncrypt(text)), text);
    EXPECT_EQ(Ecryption::GzipDecrypt(Ecryption::GzipEncrypt("")), "");
}

TEST(EcryptionTest, GzipMadeElsewhereWithFileName)
{
    // The stored file name makes the header longer than its fixed 10 bytes, so the decoder has to
    // step over it to find the data.
    EXPECT_EQ(Ecryption::GzipDecrypt(std::span<const std::uint8_t>(GZIP_WITH_FILE_NAME)),
              "Sinkhaven table data\nline two\n");
    EXPECT_EQ(Ecryption::GzipDecrypt(Base64::Encode(GZIP_WITH_FILE_NAME)), "Sinkhaven table data\nline two\n");
}

TEST(EcryptionTest, GzipConcatenatedMembersFormOneText)
{
    // The gzip format allows members back to back, so decoding must go on after the first trailer
    // instead of stopping there.
    std::vector<std::uint8_t> both = Ecryption::GzipEncryptByte("first ");
    const std::vector<std::uint8_t> second = Ecryption::GzipEncryptByte("second");
    both.insert(both.end(), second.begin(), second.end());
    EXPECT_EQ(Ecryption::GzipDecrypt(std::span<const std::uint8_t>(both)), "first second");
}

TEST(EcryptionTest, GzipDecryptOfDamagedInputIsEmpty)
{
    std::vector<std::uint8_t> truncated = GZIP_WITH_FILE_NAME;
    // The trailer is 4 bytes of CRC and 4 of length. Cutting 6 leaves the compressed data
    // complete, so only the trailer can give the damage away.
    truncated.resize(truncated.size() - 6);
    std::vector<std::uint8_t> badCrc = GZIP_WITH_FILE_NAME;
    // The CRC takes the places from size - 8 to size - 5, so this flips one bit in its third byte.
    badCrc.at(badCrc.size() - 6) ^= 0x01; // at(): GCC 12 cannot see the size and warns on []
    std::vector<std::uint8_t> trailing = GZIP_WITH_FILE_NAME;
    // A stray byte that starts no further member spoils the whole input; the text before it is not
    // returned.
    trailing.push_back(0x00);
    for (const auto& bytes : {truncated, badCrc, trailing, Bytes("plain text"), std::vector<std::uint8_t>{}})
        EXPECT_EQ(Ecryption::GzipDecrypt(std::span<const std::uint8_t>(bytes)), "");
    EXPECT_EQ(Ecryption::GzipDecrypt(std::string_view("not base64!")), "");
    EXPECT_EQ(Ecryption::GzipDecrypt(std::string_view("cGxhaW4gdGV4dA==")), ""); // Base64, not gzip
}

TEST(EcryptionTest, BrotliRoundTripAndDamage)
{
    // The long run of one letter makes the packed form shorter even though Base64 adds a third to
    // its size.
    const std::string text = std::string(5000, 'x') + "Sinkhaven 沉港";
    const std::string packed = Ecryption::CompressBrotliString(text);
    EXPECT_LT(packed.size(), text.size());
    EXPECT_EQ(Ecryption::DecompressBrotliString(packed), text);
    EXPECT_EQ(Ecryption::DecompressBrotliString(Ecryption::CompressBrotliString("")), "");

    std::vector<std::uint8_t> bytes = Base64::Decode(packed);
    // Cut after decoding and encoded again, so the Base64 is valid and the failure comes from the
    // Brotli stream.
    bytes.resize(bytes.size() / 2);
    EXPECT_EQ(Ecryption::DecompressBrotliString(Base64::Encode(bytes)), "");
    EXPECT_EQ(Ecryption::DecompressBrotliString("%%%"), "");
    EXPECT_EQ(Ecryption::DecompressBrotliString(""), "");
}

TEST(EcryptionTest, DecompressionBombsFailCleanly)
{
    // Small inputs that inflate far beyond the cap are refused instead of filling memory.
    const std::size_t savedLimit = Ecryption::MaxDecompressedBytes;
    Ecryption::MaxDecompressedBytes = 1u << 20;
    // 8 MiB of zeros against a cap of 1 MiB. Packing is not held to the cap, so both bombs can be
    // made while it is lowered.
    const std::string huge(8u << 20, '\0');
    const std::string gzipBomb = Ecryption::GzipEncrypt(huge);
    const std::string brotliBomb = Ecryption::CompressBrotliString(huge);
    EXPECT_LT(gzipBomb.size(), 64u * 1024u);
    EXPECT_LT(brotliBomb.size(), 1024u);
    EXPECT_EQ(Ecryption::GzipDecrypt(gzipBomb), "");
    EXPECT_EQ(Ecryption::DecompressBrotliString(brotliBomb), "");

    // Exactly at the cap still decodes.
    const std::string atCap(Ecryption::MaxDecompressedBytes, 'a');
    EXPECT_EQ(Ecryption::GzipDecrypt(Ecryption::GzipEncrypt(atCap)).size(), atCap.size());
    EXPECT_EQ(Ecryption::DecompressBrotliString(Ecryption::CompressBrotliString(atCap)).size(), atCap.size());
    // One byte past it does not: the cap is the cap, not the next buffer's end.
    const std::string overCap(Ecryption::MaxDecompressedBytes + 1, 'a');
    EXPECT_EQ(Ecryption::GzipDecrypt(Ecryption::GzipEncrypt(overCap)), "");
    EXPECT_EQ(Ecryption::DecompressBrotliString(Ecryption::CompressBrotliString(overCap)), "");
    Ecryption::MaxDecompressedBytes = savedLimit;
}

// The message comes first and the key second. Both are text, so swapping them would compile and
// yield a different digest.
TEST(EcryptionTest, HmacSha256MatchesRfc4231)
{
    // Test case 1: key of twenty 0x0b bytes, "Hi There".
    EXPECT_EQ(Ecryption::Sha256Hmac("Hi There", std::string(20, '\x0b')),
              "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7");
    // Test case 2: key "Jefe".
    EXPECT_EQ(Ecryption::Sha256Hmac("what do ya want for nothing?", "Jefe"),
              "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
}

TEST(EcryptionTest, RandomBytesHaveTheAskedLength)
{
    EXPECT_EQ(Ecryption::RandomBytes(0).size(), 0u);
    const auto a = Ecryption::RandomBytes(32);
    const auto b = Ecryption::RandomBytes(32);
    EXPECT_EQ(a.size(), 32u);
    // Two equal draws of 32 random bytes have a chance of 1 in 2^256, so this does not fail by
    // accident.
    EXPECT_NE(a, b);
}

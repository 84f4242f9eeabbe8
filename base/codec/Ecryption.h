#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace KorvelFramework::Utility
{

/// Digests and codecs for texts: MD5, strict Base64, gzip and Brotli text compression and HMAC-SHA256.
/// Texts are UTF-8 bytes throughout; hex output is lower case without separators.
class Ecryption
{
public:
    /// Largest output any decompressor produces; a stream that would inflate past it fails, so a
    /// small hostile input cannot exhaust memory.
    static inline std::size_t MaxDecompressedBytes = 64u * 1024u * 1024u;

    /// MD5 of the text's bytes as 32 hex digits.
    static std::string MD5HashString(std::string_view str);
    /// MD5 of a file's bytes; empty when the file is missing or unreadable (the latter is logged).
    static std::string MD5HashFile(const std::string& path);
    /// MD5 of the bytes as 32 hex digits.
    static std::string MD5HashBytes(std::span<const std::uint8_t> bytes);

    /// Base64 of the text's bytes.
    static std::string Base64Encrypt(std::string_view str);
    /// Decodes Base64 back into text; throws std::invalid_argument on malformed input.
    static std::string Base64Decrypt(std::string_view str);

    /// gzip (default level) of the text, as Base64.
    static std::string GzipEncrypt(std::string_view text);
    /// gzip (default level) of the text, as bytes.
    static std::vector<std::uint8_t> GzipEncryptByte(std::string_view text);
    /// Base64-decodes, then gunzips; empty on any error.
    static std::string GzipDecrypt(std::string_view text);
    /// Gunzips bytes; empty on any error.
    static std::string GzipDecrypt(std::span<const std::uint8_t> gZipBuffer);

    /// Brotli (default quality) of the text, as Base64.
    static std::string CompressBrotliString(std::string_view text);
    /// Base64-decodes, then Brotli-decodes; empty on any error.
    static std::string DecompressBrotliString(std::string_view text);

    /// HMAC-SHA256 of `message` keyed with `secret`, as 64 hex digits; empty (and logged) on error.
    static std::string Sha256Hmac(std::string_view message, std::string_view secret);

    /// `count` bytes from the system's cryptographic random source; throws when it fails.
    static std::vector<std::uint8_t> RandomBytes(std::size_t count);

    /// Lower-case hex of the bytes.
    static std::string ToHex(std::span<const std::uint8_t> bytes);
    /// Gunzips into `out`, stopping at `limit` bytes; false on a damaged or oversized stream.
    static bool TryGunzip(std::span<const std::uint8_t> input, std::string& out, std::size_t limit);
    /// Brotli-decodes into `out`, stopping at `limit` bytes; false on a damaged or oversized stream.
    static bool TryBrotliDecode(std::span<const std::uint8_t> input, std::string& out, std::size_t limit);
};

} // namespace KorvelFramework::Utility

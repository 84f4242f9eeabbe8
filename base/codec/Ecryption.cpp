/*
 * Hashes, compresses and encodes byte strings through OpenSSL, zlib and Brotli. The text forms of
 * the compressors wrap their bytes in Base64, and the matching readers undo the Base64 first and
 * then run a bounded decoder that works in fixed chunks. Failures surface in different ways: the
 * compressors, the in-memory MD5 and the random source throw, the Try functions return false with
 * the output cleared, and the remaining decompressors, the file hash and the HMAC return an empty
 * string.
 */
#include "base/codec/Ecryption.h"

#include <brotli/decode.h>
#include <brotli/encode.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <zlib.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include "base/Log.h"
#include "base/codec/Base64.h"

namespace KorvelFramework::Utility
{
namespace
{
constexpr std::size_t CHUNK = 4096;

// Views the characters as bytes without copying, so the result is valid only as long as the text
// behind it.
std::span<const std::uint8_t> Bytes(std::string_view text)
{
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

std::string Md5Hex(std::span<const std::uint8_t> bytes)
{
    std::uint8_t digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr) != 1)
        throw std::runtime_error("MD5 is not available");
    return Ecryption::ToHex({digest, length});
}

std::string OpenSslError()
{
    char text[256] = "unknown error";
    // Takes the oldest entry off OpenSSL's error queue for this thread; with an empty queue the
    // preset text stands.
    if (const unsigned long code = ERR_get_error(); code != 0)
        ERR_error_string_n(code, text, sizeof text);
    return text;
}
} // namespace

std::string Ecryption::ToHex(std::span<const std::uint8_t> bytes)
{
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (std::uint8_t b : bytes)
    {
        // High half first: 0x4D becomes "4d", and a byte below 16 keeps its leading zero.
        out.push_back(DIGITS[b >> 4]);
        out.push_back(DIGITS[b & 15]);
    }
    return out;
}

std::string Ecryption::MD5HashString(std::string_view str) { return Md5Hex(Bytes(str)); }

std::string Ecryption::MD5HashBytes(std::span<const std::uint8_t> bytes) { return Md5Hex(bytes); }

std::string Ecryption::MD5HashFile(const std::string& path)
{
    std::error_code ec;
    // The overload with an error code does not throw; a path that cannot be examined also counts
    // as missing and returns without a log line.
    if (!std::filesystem::exists(path, ec))
        return "";
    std::ifstream file(path, std::ios::binary);
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    // Each later step runs only while this holds, so every failure still reaches the single place
    // that frees the context.
    bool ok = file.is_open() && ctx && EVP_DigestInit_ex(ctx, EVP_md5(), nullptr) == 1;
    char buffer[CHUNK];
    while (ok && file)
    {
        // The last read usually comes up short and ends the loop, yet its bytes still count: a
        // file of 5000 bytes is hashed as 4096 and then 904. That is why gcount is used and only
        // bad() is taken as an error.
        file.read(buffer, sizeof buffer);
        if (file.bad())
            ok = false;
        else if (file.gcount() > 0)
            ok = EVP_DigestUpdate(ctx, buffer, static_cast<std::size_t>(file.gcount())) == 1;
    }
    std::uint8_t digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    ok = ok && EVP_DigestFinal_ex(ctx, digest, &length) == 1;
    EVP_MD_CTX_free(ctx);
    if (!ok)
    {
        // The utility channel's line ("KV." as the framework's Debug.Log writes it); the codecs stand
        // below the framework and write to the log directly.
        base::Log::Info("KV.File is Error:" + path);
        return "";
    }
    return ToHex({digest, length});
}

std::string Ecryption::Base64Encrypt(std::string_view str) { return Base64::Encode(Bytes(str)); }

std::string Ecryption::Base64Decrypt(std::string_view str)
{
    const std::vector<std::uint8_t> bytes = Base64::Decode(str);
    return std::string(bytes.begin(), bytes.end());
}

std::vector<std::uint8_t> Ecryption::GzipEncryptByte(std::string_view text)
{
    z_stream stream{};
    // Adding 16 to the window bits makes zlib write a gzip header and trailer instead of its own
    // format.
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("gzip compressor could not start");
    // The bound depends on the settings given above, so it is asked for after initialization. With
    // that much room a single deflate call can finish the stream, and anything but Z_STREAM_END is
    // a failure.
    std::vector<std::uint8_t> out(deflateBound(&stream, static_cast<uLong>(text.size())));
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = static_cast<uInt>(text.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&stream, Z_FINISH);
    // Trims the buffer from the bound to the bytes really written; the count is read before the
    // stream is torn down.
    out.resize(stream.total_out);
    deflateEnd(&stream);
    if (result != Z_STREAM_END)
        throw std::runtime_error("gzip compressor failed");
    return out;
}

std::string Ecryption::GzipEncrypt(std::string_view text) { return Base64::Encode(GzipEncryptByte(text)); }

bool Ecryption::TryGunzip(std::span<const std::uint8_t> input, std::string& out, std::size_t limit)
{
    out.clear();
    if (input.empty())
        return false;
    z_stream stream{};
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK)
        return false;
    // The cast only satisfies zlib's non-const pointer type; inflate reads the input and does not
    // write to it.
    stream.next_in = const_cast<Bytef*>(input.data());
    stream.avail_in = static_cast<uInt>(input.size());
    std::uint8_t chunk[CHUNK];
    bool ok = true;
    for (;;)
    {
        stream.next_out = chunk;
        stream.avail_out = sizeof chunk;
        const int result = inflate(&stream, Z_NO_FLUSH);
        const std::size_t produced = sizeof chunk - stream.avail_out;
        // Checked before appending, so `out` never grows past the limit, while output of exactly
        // `limit` bytes is accepted. The excess stays within one chunk on the stack.
        if (out.size() + produced > limit)
        {
            ok = false;
            break;
        }
        out.append(reinterpret_cast<const char*>(chunk), produced);
        if (result == Z_STREAM_END)
        {
            // Concatenated members form one stream; anything else after the end is damage.
            if (stream.avail_in == 0)
                break;
            // The reset keeps the input position, so the next round starts right behind the
            // finished member. Trailing bytes that are no gzip header make that round fail, and
            // the output of the earlier members is dropped too.
            if (inflateReset(&stream) != Z_OK)
            {
                ok = false;
                break;
            }
            continue;
        }
        // Used-up input alone is no error, because zlib may still hold output that did not fit the
        // chunk. Only a round that also produces nothing shows that the stream was cut short.
        if (result != Z_OK || (produced == 0 && stream.avail_in == 0))
        {
            ok = false;
            break;
        }
    }
    inflateEnd(&stream);
    if (!ok)
        out.clear();
    return ok;
}

std::string Ecryption::GzipDecrypt(std::span<const std::uint8_t> gZipBuffer)
{
    std::string out;
    // The result can be ignored because `out` is cleared on failure. A caller therefore cannot
    // tell damaged data from a compressed empty text; TryGunzip can.
    TryGunzip(gZipBuffer, out, MaxDecompressedBytes);
    return out;
}

std::string Ecryption::GzipDecrypt(std::string_view text)
{
    std::vector<std::uint8_t> bytes;
    if (!Base64::TryDecode(text, bytes))
        return "";
    return GzipDecrypt(std::span<const std::uint8_t>(bytes));
}

std::string Ecryption::CompressBrotliString(std::string_view text)
{
    std::size_t size = BrotliEncoderMaxCompressedSize(text.size());
    // Brotli answers 0 when it can give no bound, so a guess takes its place; if that proves too
    // small, the compressor reports failure and this throws.
    if (size == 0)
        size = text.size() + 1024;
    std::vector<std::uint8_t> out(size);
    // `size` goes in as the capacity of the buffer and comes back as the compressed length.
    if (!BrotliEncoderCompress(BROTLI_DEFAULT_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_DEFAULT_MODE, text.size(),
                               reinterpret_cast<const std::uint8_t*>(text.data()), &size, out.data()))
        throw std::runtime_error("Brotli compressor failed");
    out.resize(size);
    return Base64::Encode(out);
}

bool Ecryption::TryBrotliDecode(std::span<const std::uint8_t> input, std::string& out, std::size_t limit)
{
    out.clear();
    BrotliDecoderState* state = BrotliDecoderCreateInstance(nullptr, nullptr, nullptr);
    if (!state)
        return false;
    const std::uint8_t* next_in = input.data();
    std::size_t available_in = input.size();
    std::uint8_t chunk[CHUNK];
    bool ok = false;
    for (;;)
    {
        std::uint8_t* next_out = chunk;
        std::size_t available_out = sizeof chunk;
        const BrotliDecoderResult result =
            BrotliDecoderDecompressStream(state, &available_in, &next_in, &available_out, &next_out, nullptr);
        const std::size_t produced = sizeof chunk - available_out;
        if (out.size() + produced > limit)
            break;
        out.append(reinterpret_cast<const char*>(chunk), produced);
        if (result == BROTLI_DECODER_RESULT_SUCCESS)
        {
            // Unlike the gzip reader, this one accepts a single stream only: bytes left behind its
            // end make the whole input invalid.
            ok = available_in == 0;
            break;
        }
        // The whole input is offered from the first call, so a full chunk is the only reason to go
        // round again; a request for more input cannot be met.
        if (result != BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT)
            break; // an error, or a stream cut short
    }
    BrotliDecoderDestroyInstance(state);
    if (!ok)
        out.clear();
    return ok;
}

std::string Ecryption::DecompressBrotliString(std::string_view text)
{
    std::vector<std::uint8_t> bytes;
    std::string out;
    if (Base64::TryDecode(text, bytes))
        TryBrotliDecode(bytes, out, MaxDecompressedBytes);
    return out;
}

std::string Ecryption::Sha256Hmac(std::string_view message, std::string_view secret)
{
    std::uint8_t digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // The secret is used as raw bytes, so a key written in hex is not decoded first.
    if (!HMAC(EVP_sha256(), secret.data(), static_cast<int>(secret.size()),
              reinterpret_cast<const unsigned char*>(message.data()), message.size(), digest, &length))
    {
        base::Log::Error("sha256Hmac exception: " + OpenSslError());
        return "";
    }
    return ToHex({digest, length});
}

std::vector<std::uint8_t> Ecryption::RandomBytes(std::size_t count)
{
    std::vector<std::uint8_t> out(count);
    // A count of zero returns an empty vector without asking the source. The vector starts out
    // zeroed, so throwing on failure keeps those zeros from passing as random bytes.
    if (count > 0 && RAND_bytes(out.data(), static_cast<int>(count)) != 1)
        throw std::runtime_error("random source failed: " + OpenSslError());
    return out;
}

} // namespace KorvelFramework::Utility

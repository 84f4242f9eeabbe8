#include "server/http/ContentDecoder.h"

#include <zlib.h>

#include <algorithm>

namespace korvel::server
{
namespace
{
std::string Trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return "";
    const auto last = text.find_last_not_of(" \t");
    std::string word = text.substr(first, last - first + 1);
    std::transform(word.begin(), word.end(), word.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return word;
}

/// Inflates with zlib's window bits `bits`; TooLarge as soon as the output would pass `limit`.
ContentDecoder::Result Inflate(const std::string& in, std::string& out, std::size_t limit, int bits)
{
    z_stream stream{};
    if (inflateInit2(&stream, bits) != Z_OK)
        return ContentDecoder::Result::Broken;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    stream.avail_in = static_cast<uInt>(in.size());
    std::string inflated;
    char chunk[16384];
    int status = Z_OK;
    while (status == Z_OK)
    {
        stream.next_out = reinterpret_cast<Bytef*>(chunk);
        stream.avail_out = sizeof chunk;
        status = inflate(&stream, Z_NO_FLUSH);
        const std::size_t produced = sizeof chunk - stream.avail_out;
        if (inflated.size() + produced > limit)
        {
            inflateEnd(&stream);
            return ContentDecoder::Result::TooLarge;
        }
        inflated.append(chunk, produced);
        if (status == Z_BUF_ERROR && stream.avail_in == 0)
            break;
    }
    const bool whole = status == Z_STREAM_END && stream.avail_in == 0;
    inflateEnd(&stream);
    if (!whole)
        return ContentDecoder::Result::Broken;
    out = std::move(inflated);
    return ContentDecoder::Result::Decoded;
}
} // namespace

ContentDecoder::Result ContentDecoder::Decode(const std::string& encoding, std::string& body, std::size_t limit)
{
    const std::string name = Trimmed(encoding);
    if (name.empty() || name == "identity")
        return Result::Decoded;
    if (name == "gzip" || name == "x-gzip")
        return Inflate(body, body, limit, 16 + MAX_WBITS);
    if (name != "deflate")
        return Result::Unsupported;
    // "deflate" means a zlib stream, though some clients send raw deflate data.
    const Result wrapped = Inflate(body, body, limit, MAX_WBITS);
    return wrapped == Result::Broken ? Inflate(body, body, limit, -MAX_WBITS) : wrapped;
}

} // namespace korvel::server

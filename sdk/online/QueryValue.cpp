/*
 * Builds a query value byte by byte, so multi-byte characters become several escapes.
 */
#include "sdk/online/QueryValue.h"

namespace KorvelSDK
{

std::string QueryValue::Encode(std::string_view value)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size());
    for (const char c : value)
    {
        // Plain char may be signed; unsigned, both halves stay within 0 to 15 and index `hex`.
        // Byte 0xC3 gives "%C3".
        const auto byte = static_cast<unsigned char>(c);
        const bool unreserved = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                                (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
                                byte == '~';
        if (unreserved)
        {
            out += c;
            continue;
        }
        out += '%';
        out += hex[byte >> 4];
        out += hex[byte & 0x0F];
    }
    return out;
}

} // namespace KorvelSDK

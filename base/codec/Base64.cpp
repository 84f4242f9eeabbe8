/*
 * Converts bytes to Base64 text and back, three bytes to four characters at a time through a
 * 24-bit value. Encoding looks characters up in the alphabet; decoding uses an inverse table built
 * from that same alphabet at compile time, so the two cannot drift apart. TryDecode does all the
 * checking and answers with a bool, while Decode wraps it and throws.
 */
#include "base/codec/Base64.h"

#include <array>
#include <stdexcept>

namespace KorvelFramework::Utility
{
namespace
{
constexpr char ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<std::int8_t, 256> MakeReverse()
{
    // Bytes outside the alphabet stay -1, and '=' is one of them, so misplaced padding fails the
    // lookup like any foreign character.
    std::array<std::int8_t, 256> table{};
    for (auto& v : table)
        v = -1;
    for (int i = 0; i < 64; ++i)
        table[static_cast<unsigned char>(ALPHABET[i])] = static_cast<std::int8_t>(i);
    return table;
}
constexpr std::array<std::int8_t, 256> REVERSE = MakeReverse();
} // namespace

std::string Base64::Encode(std::span<const std::uint8_t> bytes)
{
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3)
    {
        // For the bytes 4D 61 6E ("Man") v is 0x4D616E, its 6-bit groups are 19, 22, 5 and 46, and
        // the text is "TWFu".
        const std::uint32_t v = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        out.push_back(ALPHABET[(v >> 18) & 63]);
        out.push_back(ALPHABET[(v >> 12) & 63]);
        out.push_back(ALPHABET[(v >> 6) & 63]);
        out.push_back(ALPHABET[v & 63]);
    }
    const std::size_t rest = bytes.size() - i;
    if (rest == 1)
    {
        const std::uint32_t v = bytes[i] << 16;
        out.push_back(ALPHABET[(v >> 18) & 63]);
        out.push_back(ALPHABET[(v >> 12) & 63]);
        out.append("==");
    }
    else if (rest == 2)
    {
        const std::uint32_t v = (bytes[i] << 16) | (bytes[i + 1] << 8);
        out.push_back(ALPHABET[(v >> 18) & 63]);
        out.push_back(ALPHABET[(v >> 12) & 63]);
        out.push_back(ALPHABET[(v >> 6) & 63]);
        out.push_back('=');
    }
    return out;
}

bool Base64::TryDecode(std::string_view text, std::vector<std::uint8_t>& out)
{
    out.clear();
    if (text.size() % 4 != 0)
        return false;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4)
    {
        const bool last = i + 4 == text.size();
        // Only the last group may be padded. A '=' in third place with another character behind it
        // leaves this at 0, and the lookup below rejects it.
        int padding = 0;
        if (last && text[i + 3] == '=')
            padding = text[i + 2] == '=' ? 2 : 1;
        std::uint32_t v = 0;
        for (int j = 0; j < 4 - padding; ++j)
        {
            const std::int8_t d = REVERSE[static_cast<unsigned char>(text[i + j])];
            if (d < 0)
            {
                out.clear();
                return false;
            }
            v = (v << 6) | static_cast<std::uint32_t>(d);
        }
        // Lines a short group up with the top of the 24 bits: "TQ==" gives 19 and 16, so v becomes
        // 0x4D0000 and yields 4D. "TR==" gives 0x4D1000, whose leftover bits are refused.
        v <<= 6 * padding;
        // The bits behind the last real character must be zero in canonical text.
        if ((padding == 1 && (v & 0xFF) != 0) || (padding == 2 && (v & 0xFFFF) != 0))
        {
            out.clear();
            return false;
        }
        out.push_back(static_cast<std::uint8_t>(v >> 16));
        if (padding < 2)
            out.push_back(static_cast<std::uint8_t>(v >> 8));
        if (padding < 1)
            out.push_back(static_cast<std::uint8_t>(v));
    }
    return true;
}

std::vector<std::uint8_t> Base64::Decode(std::string_view text)
{
    std::vector<std::uint8_t> out;
    if (!TryDecode(text, out))
        throw std::invalid_argument("The input is not a valid Base64 text");
    return out;
}

} // namespace KorvelFramework::Utility

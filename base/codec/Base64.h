#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace KorvelFramework::Utility
{

/// Standard Base64 (RFC 4648 alphabet, "=" padding, no line breaks). Decoding is strict: a length that
/// is not a multiple of four, any character outside the alphabet (blanks included), misplaced padding
/// or non-zero bits behind the last character are errors, never silently skipped.
class Base64
{
public:
    /// Encodes bytes.
    static std::string Encode(std::span<const std::uint8_t> bytes);
    /// Decodes `text` into `out`; false (and `out` cleared) when the text is not canonical Base64.
    static bool TryDecode(std::string_view text, std::vector<std::uint8_t>& out);
    /// Decodes `text`; throws std::invalid_argument when it is not canonical Base64.
    static std::vector<std::uint8_t> Decode(std::string_view text);
};

} // namespace KorvelFramework::Utility

#pragma once

#include <string>
#include <string_view>

namespace KorvelFramework::Utility
{

/// Masks identifying header values and request signatures in log text, keeping the rest of the line.
/// Covers JSON members named "openid", "uuid", "umid", "userTag" or "sign" (as written by the HTTP
/// client's header dump) and "sign=" query parameters in URLs.
class LogRedaction
{
public:
    /// What a masked value is replaced with.
    static constexpr std::string_view MASK = "***";

    /// Returns `text` with every sensitive value replaced by MASK.
    static std::string Redact(std::string_view text);
    /// True when a header of this name (any case) must never be logged with its value.
    static bool IsSensitiveName(std::string_view name);
};

} // namespace KorvelFramework::Utility

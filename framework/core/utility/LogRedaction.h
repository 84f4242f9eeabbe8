#pragma once

#include <string>
#include <string_view>

namespace KorvelFramework::Utility
{

/// Masks identifying header values and request signatures in log text, keeping the rest of the line.
/// Covers JSON members (any case) named "openid", "open_id", "uuid", "umid", "userTag", "sign",
/// "orderSn", "orderId", "session_key", "token", "unionid", "union_id", "transactionId" and
/// "third_party_trade_no", and the real-name check's "pi", "idNum" and "realName" (header dumps and server answers), and the "sign=", "orderSn=" and
/// "openId=" query parameters of URLs.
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

#pragma once

#include <string>
#include <string_view>

namespace KorvelFramework::Utility
{

/// Masks identifying header values and request signatures in log text, keeping the rest of the line.
/// Covers JSON members (any case) named "openid", "open_id", "uuid", "umid", "userTag", "sign",
/// "orderSn", "orderId", "session_key", "token", "unionid", "union_id", "transactionId",
/// "third_party_trade_no", the real-name check's "pi", "idNum" and "realName", "city" and
/// "province", and "redeemCode" (header dumps and server answers); the "data" of the location look-up's answer; and the
/// "sign=", "orderSn=", "openId=", "openid=", "uuid=", "umid=", "code=" and "idNum=" query
/// parameters of URLs, whose host and path stay as they are.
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

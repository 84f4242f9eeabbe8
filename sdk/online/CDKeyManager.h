#pragma once

#include <functional>
#include <cstddef>
#include <memory>
#include <string>

#include "sdk/core/records/RedeemCodeData.h"

namespace KorvelSDK
{

/// Failure reasons of a redeem: a malformed code, a failed or unreadable request (a server error
/// included), or a code the server refused or that is already used.
enum class KVCdkeyError { codeErr = 0, reqErr = 1, hasUsed = 2 };

/// Redeems gift codes against the publisher's server and hands the reward description to the caller
/// and to the listeners of SDKEvent::ReqCdkeySuc (as the data's JSON text). Granting the goods is the
/// game's business. The code and ids travel percent-encoded; the loading alert shown during the
/// request is hidden again on every answer. The server answers a player's repeat of a code soon
/// after its first use as that first use (so a request whose answer was lost still grants); a code
/// this installation granted once therefore ends in `hasUsed` here instead of granting twice. The
/// granted codes are kept as their MD5 digests (never the codes) in the preference GRANTED_KEY.
class CDKeyManager
{
public:
    using Success = std::function<void(const RedeemCodeData&)>;
    using Failure = std::function<void(KVCdkeyError)>;

    /// The preference holding the digests of the codes granted here, newest last.
    static constexpr const char* GRANTED_KEY = "kv_granted_codes";
    /// How many digests are kept; the oldest go first (the server's repeat window is minutes long).
    static constexpr std::size_t MAX_GRANTED = 64;

    static CDKeyManager& GetInstance();
    static void Shutdown();

    /// Exactly one of `suc` and `fail` runs (when present).
    void ReqCdkey(const std::string& code, Success suc, Failure fail);
    /// True for a code of 6 to 32 characters.
    static bool CheckCode(const std::string& code);
    /// The server request alone.
    void RequestCodeInfo(const std::string& code, Success suc, Failure fail);

    /// The request path of a code (with the SDK's uuid and open id), each value percent-encoded.
    static std::string RequestPath(const std::string& code, const std::string& uuid, const std::string& openId);

private:
    CDKeyManager() = default;
    static inline std::unique_ptr<CDKeyManager> instance;
    /// True, and the code remembered, when this installation has not granted it before.
    static bool FirstGrant(const std::string& code);
};

} // namespace KorvelSDK

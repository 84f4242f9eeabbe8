#pragma once

#include <string>

namespace KorvelSDK
{

/// The rule for the server addresses of the deployment settings (a field named "...Url" or "...URL":
/// `BaseUrl`, `DataUrl`, `FerncrestBI.APIURL`, `AvatarUrl`, ...): empty (no server), or an http or
/// https address with a host, without user-info and without a ".." path segment. Checked when the
/// settings are loaded, so a wrong one stops the run at start instead of failing at its first request.
class SettingsAddress
{
public:
    /// True for a field that holds an address.
    static bool IsAddressField(const std::string& field);
    /// "" when `address` may be used, else why not. The address itself is never quoted back: it may
    /// carry a password.
    static std::string Problem(const std::string& address);
};

} // namespace KorvelSDK

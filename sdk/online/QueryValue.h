#pragma once

#include <string>
#include <string_view>

namespace KorvelSDK
{

/// Percent-encoding of the values put into request queries: typed codes and ids are data and can
/// never add a query member or change the path.
class QueryValue
{
public:
    /// Every byte but the unreserved ones (letters, digits, "-", ".", "_", "~") as %XX.
    static std::string Encode(std::string_view value);
};

} // namespace KorvelSDK

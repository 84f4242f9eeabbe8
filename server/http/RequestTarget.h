#pragma once

#include <map>
#include <string>
#include <string_view>

namespace korvel::server
{

/// A request line's target taken apart: the path (percent-decoded) and its query parameters
/// (percent- and plus-decoded, the first value of a repeated name).
struct RequestTarget
{
    std::string path;
    std::map<std::string, std::string> query;

    static RequestTarget Parse(std::string_view target);
    /// Percent escapes decoded; `plusIsSpace` for query texts. A broken escape stays as it is.
    static std::string Decode(std::string_view text, bool plusIsSpace);
};

} // namespace korvel::server

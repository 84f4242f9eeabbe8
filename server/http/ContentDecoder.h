#pragma once

#include <cstddef>
#include <string>

namespace korvel::server
{

/// Undoes a request body's `Content-Encoding` (gzip or deflate) without ever holding more than a set
/// number of inflated bytes, so a small compressed body cannot grow into a huge one.
class ContentDecoder
{
public:
    enum class Result
    {
        Decoded,
        /// The inflated body would pass the limit.
        TooLarge,
        /// Not a valid stream of its encoding.
        Broken,
        /// An encoding other than identity, gzip or deflate.
        Unsupported
    };

    /// Replaces `body` by its decoded bytes when `encoding` names gzip or deflate (any case); an empty
    /// or "identity" encoding leaves it as it is. `body` is unchanged unless the result is Decoded.
    static Result Decode(const std::string& encoding, std::string& body, std::size_t limit);
};

} // namespace korvel::server

#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "base/Result.h"

namespace base
{

/// The one door through which JSON text from outside comes in: saves, preferences, authored data,
/// input scripts, templates and server answers are all parsed here, never with json::parse directly.
///
/// Besides the syntax it bounds the nesting of arrays and objects: a document nested deeper than
/// MAX_DEPTH is refused before a value is built, because copying, printing or comparing a value is
/// recursive and a file nested 100,000 deep would overflow the stack wherever it went next.
/// Nothing here throws.
class JsonText
{
public:
    /// Deepest nesting accepted. Our deepest documents (templates of scene objects) nest about a dozen.
    static constexpr int MAX_DEPTH = 64;

    /// Parses `text` into a document (ordered, or `nlohmann::json` when asked). A failure's error is
    /// "not valid JSON (...)" or "nested deeper than 64 levels".
    template <class Json = nlohmann::ordered_json>
    static Result<Json> Parse(std::string_view text);
    /// The same in the parser's no-throw shape: the document, or a value whose is_discarded() is true.
    static nlohmann::ordered_json ParseOrDiscarded(std::string_view text);
    /// True when the arrays and objects of `text` nest no deeper than `limit` (strings are skipped;
    /// the syntax is not checked).
    static bool DepthWithin(std::string_view text, int limit = MAX_DEPTH);
};

extern template Result<nlohmann::ordered_json> JsonText::Parse<nlohmann::ordered_json>(std::string_view);
extern template Result<nlohmann::json> JsonText::Parse<nlohmann::json>(std::string_view);

} // namespace base

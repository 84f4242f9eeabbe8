#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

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

    /// Parses `text` into `out`. False with `problem` set ("not valid JSON (...)" or "nested deeper
    /// than 64 levels") and `out` null on failure.
    static bool Parse(std::string_view text, nlohmann::ordered_json& out, std::string& problem);
    /// The same for an unordered document.
    static bool Parse(std::string_view text, nlohmann::json& out, std::string& problem);
    /// The same in the parser's no-throw shape: the document, or a value whose is_discarded() is true.
    static nlohmann::ordered_json ParseOrDiscarded(std::string_view text);
    /// True when the arrays and objects of `text` nest no deeper than `limit` (strings are skipped;
    /// the syntax is not checked).
    static bool DepthWithin(std::string_view text, int limit = MAX_DEPTH);
};

} // namespace base

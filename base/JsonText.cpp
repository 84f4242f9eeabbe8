/*
 * Turns JSON text into a document in two passes: a flat scan that bounds the nesting, then the
 * nlohmann parser, whose exceptions become failures. ParseOrDiscarded wraps the same path and
 * drops the error message.
 */
#include "base/JsonText.h"

namespace base
{
template <class Json>
Result<Json> JsonText::Parse(std::string_view text)
{
    // Runs first, so text nested too deeply never reaches the parser.
    if (!DepthWithin(text))
        return Result<Json>::Failure("nested deeper than " + std::to_string(MAX_DEPTH) + " levels");
    try
    {
        return Result<Json>::Success(Json::parse(text.begin(), text.end()));
    }
    catch (const nlohmann::json::exception& exception)
    {
        return Result<Json>::Failure(std::string("not valid JSON (") + exception.what() + ")");
    }
}

// The template's body is visible only here, so a further document type needs its own
// instantiation, and its extern line in the header.
template Result<nlohmann::ordered_json> JsonText::Parse<nlohmann::ordered_json>(std::string_view);
template Result<nlohmann::json> JsonText::Parse<nlohmann::json>(std::string_view);

nlohmann::ordered_json JsonText::ParseOrDiscarded(std::string_view text)
{
    Result<nlohmann::ordered_json> parsed = Parse(text);
    if (!parsed)
        return nlohmann::ordered_json(nlohmann::ordered_json::value_t::discarded);
    return std::move(*parsed.value);
}

// A loop with a counter, so the scan itself uses no stack per level. With limit 2, "[[]]" passes
// and "[[[" is refused at the third bracket. Stray closers never take the depth below zero, where
// they would hide later nesting.
bool JsonText::DepthWithin(std::string_view text, int limit)
{
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        if (inString)
        {
            // In "a\"[" the escaped quote leaves the string open, so the bracket is not counted.
            if (c == '\\')
                ++i; // the escaped character cannot end the string
            else if (c == '"')
                inString = false;
        }
        else if (c == '"')
            inString = true;
        else if (c == '[' || c == '{')
        {
            if (++depth > limit)
                return false;
        }
        else if ((c == ']' || c == '}') && depth > 0)
            --depth;
    }
    return true;
}

} // namespace base

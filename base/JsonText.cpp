#include "base/JsonText.h"

namespace base
{
namespace
{
template <class Json>
bool ParseInto(std::string_view text, Json& out, std::string& problem)
{
    out = Json();
    if (!JsonText::DepthWithin(text))
    {
        problem = "nested deeper than " + std::to_string(JsonText::MAX_DEPTH) + " levels";
        return false;
    }
    try
    {
        out = Json::parse(text.begin(), text.end());
        return true;
    }
    catch (const nlohmann::json::exception& exception)
    {
        out = Json();
        problem = std::string("not valid JSON (") + exception.what() + ")";
        return false;
    }
}
} // namespace

bool JsonText::Parse(std::string_view text, nlohmann::ordered_json& out, std::string& problem)
{
    return ParseInto(text, out, problem);
}

bool JsonText::Parse(std::string_view text, nlohmann::json& out, std::string& problem)
{
    return ParseInto(text, out, problem);
}

nlohmann::ordered_json JsonText::ParseOrDiscarded(std::string_view text)
{
    nlohmann::ordered_json out;
    std::string problem;
    if (!Parse(text, out, problem))
        return nlohmann::ordered_json(nlohmann::ordered_json::value_t::discarded);
    return out;
}

bool JsonText::DepthWithin(std::string_view text, int limit)
{
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        if (inString)
        {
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

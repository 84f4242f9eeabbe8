#include "server/ServerSettings.h"

#include "base/Files.h"
#include "base/JsonText.h"

namespace korvel::server
{

base::Result<ServerSettings> ServerSettings::Load(const std::string& path)
{
    using Loaded = base::Result<ServerSettings>;
    const std::optional<std::string> text = base::Files::ReadText(path);
    if (!text)
    {
        return Loaded::Failure("cannot read settings " + path);
    }
    const base::Result<nlohmann::ordered_json> parsed = base::JsonText::Parse(*text);
    if (!parsed || !parsed.value->is_object())
    {
        return Loaded::Failure("settings " + path + " is not a JSON object");
    }
    const nlohmann::ordered_json& root = *parsed.value;
    ServerSettings settings;
    if (const auto token = root.find("adminToken"); token != root.end())
    {
        if (!token->is_string())
        {
            return Loaded::Failure("settings " + path + ": adminToken is not a string");
        }
        settings.adminToken = token->get<std::string>();
        bool printable = true;
        for (const char c : settings.adminToken)
            printable = printable && c > ' ' && c <= '~';
        if (settings.adminToken.size() < MIN_TOKEN || !printable)
        {
            return Loaded::Failure("settings " + path +
                                   ": adminToken must be at least 16 printable characters without blanks");
        }
    }
    return Loaded::Success(std::move(settings));
}

} // namespace korvel::server

#include "server/ServerSettings.h"

#include "base/FieldReader.h"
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
    if (!parsed)
        return Loaded::Failure("settings " + path + " is not a JSON object");
    const base::FieldReader fields(*parsed.value, path);
    if (!fields.IsObject())
        return Loaded::Failure("settings " + path + " is not a JSON object");
    ServerSettings settings;
    if (fields.Has("adminToken"))
    {
        const base::FieldReader token = fields.Member("adminToken");
        if (!token.IsText())
        {
            return Loaded::Failure("settings " + path + ": adminToken is not a string");
        }
        settings.adminToken = token.AsText();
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

#include "server/ServerSettings.h"

#include "base/FieldReader.h"
#include "base/Files.h"
#include "base/JsonText.h"

namespace korvel::server
{

std::optional<ServerSettings> ServerSettings::Load(const std::string& path, std::string& error)
{
    const std::optional<std::string> text = base::Files::ReadText(path);
    if (!text)
    {
        error = "cannot read settings " + path;
        return std::nullopt;
    }
    nlohmann::ordered_json root;
    std::string problem;
    const bool parsed = base::JsonText::Parse(*text, root, problem);
    const base::FieldReader fields(root, path);
    if (!parsed || !fields.IsObject())
    {
        error = "settings " + path + " is not a JSON object";
        return std::nullopt;
    }
    ServerSettings settings;
    if (fields.Has("adminToken"))
    {
        const base::FieldReader token = fields.Member("adminToken");
        if (!token.IsText())
        {
            error = "settings " + path + ": adminToken is not a string";
            return std::nullopt;
        }
        settings.adminToken = token.AsText();
        bool printable = true;
        for (const char c : settings.adminToken)
            printable = printable && c > ' ' && c <= '~';
        if (settings.adminToken.size() < MIN_TOKEN || !printable)
        {
            error = "settings " + path + ": adminToken must be at least 16 printable characters without blanks";
            return std::nullopt;
        }
    }
    return settings;
}

} // namespace korvel::server

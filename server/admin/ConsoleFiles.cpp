/*
 * Serves the console's static page files over GET and refuses cross-origin preflights for the
 * console and its API. Register wires the routes, with both GET routes behind the access guard.
 * Serve then maps the request path to a file on disk, checking the name before it becomes part of
 * a path, and File reads it and picks the content type.
 */
#include "server/admin/ConsoleFiles.h"

#include <sys/stat.h>

#include "base/Files.h"
#include "server/http/Envelope.h"

namespace korvel::server
{
namespace
{
constexpr const char* PREFIX = "/console/";

/// The content type of a console file by its extension; empty for any other kind of file.
std::string TypeOf(const std::string& name)
{
    // Doubles as the list of servable kinds, since Serve turns away a name with no type here.
    // Matching is case-sensitive.
    static const std::pair<const char*, const char*> TYPES[] = {{".html", "text/html; charset=utf-8"},
                                                                 {".css", "text/css; charset=utf-8"},
                                                                 {".js", "text/javascript; charset=utf-8"},
                                                                 {".png", "image/png"},
                                                                 {".svg", "image/svg+xml"}};
    for (const auto& [extension, type] : TYPES)
        if (name.ends_with(extension))
            return type;
    return "";
}

/// A plain file name: letters, digits, '-', '_' and one dot before the extension.
bool PlainName(const std::string& name)
{
    if (name.empty() || name.size() > 64 || name.front() == '.')
        return false;
    // Slashes fail this test, so a name cannot reach into another directory. The cast matters
    // because isalnum is undefined for negative char values.
    for (const char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_' && c != '.')
            return false;
    return name.find("..") == std::string::npos;
}

bool IsRegularFile(const std::string& path)
{
    // A directory whose name ends in a known extension is turned down here.
    struct stat info{};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}
} // namespace

void ConsoleFiles::Register(Router& router)
{
    // The handler captures this object, which must outlive the router's use of it.
    const Router::Handler guarded = access.Guard([this](const Call& call) { return Serve(call); });
    router.Add("GET", "/console", guarded);
    router.AddPrefix("GET", PREFIX, guarded);
    const auto preflight = [](const Call&) {
        return Envelope::Error(EnvelopeCode::Forbidden, "cross-origin requests to the console are refused");
    };
    // Covers the JSON routes under /admin/ as well as the files served here.
    router.AddPrefix("OPTIONS", "/admin/", preflight);
    router.AddPrefix("OPTIONS", "/console", preflight);
}

Reply ConsoleFiles::Serve(const Call& call) const
{
    if (call.path == "/console")
    {
        // The trailing slash makes relative links in the page resolve under /console/ instead of
        // the site root.
        Reply moved{301, "text/plain; charset=utf-8", "the console is at /console/\n", {}};
        moved.headers.emplace_back("Location", PREFIX);
        return moved;
    }
    // Relies on the prefix route having matched: /console/app.css gives app.css, but a path
    // shorter than the prefix would make substr throw.
    const std::string name = call.path.substr(std::string(PREFIX).size());
    if (name.empty())
        return File(folder + "/index.html", "index.html");
    // Tested before the folder lookup, so a chart.js placed in the console folder is not used.
    if (name == "chart.js")
        return File(javascript + "/" + CHART, name);
    if (!PlainName(name) || TypeOf(name).empty())
        return Envelope::Error(EnvelopeCode::NotFound, "no such console file");
    return File(folder + "/" + name, name);
}

Reply ConsoleFiles::File(const std::string& path, const std::string& name) const
{
    const std::optional<std::string> bytes = IsRegularFile(path) ? base::Files::ReadText(path) : std::nullopt;
    if (!bytes)
        return Envelope::Error(EnvelopeCode::NotFound, name == "chart.js" ? "the chart library is not installed "
                                                                            "(Debian package libjs-chart.js)"
                                                                          : "no such console file");
    // The type follows the requested name, not the path on disk, which can differ for the chart
    // library.
    return Reply{200, TypeOf(name), *bytes, {}};
}

} // namespace korvel::server

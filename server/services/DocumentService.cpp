/*
 * Turns a GET path into a file below the assets folder and sends that file's bytes. The two
 * registered prefixes share one handler, which maps the path piece by piece, checks that a regular
 * file is there and reads it whole. Success is the raw content with a type chosen by extension,
 * while a refusal is sent in the envelope. Nothing is kept between requests, so a changed file
 * shows at the next request.
 */
#include "server/services/DocumentService.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "base/Files.h"
#include "server/http/Envelope.h"

namespace korvel::server
{
namespace
{
bool PlainName(const std::string& piece)
{
    if (piece.empty() || piece == "." || piece == ".." || piece.size() > 128)
        return false;
    return std::all_of(piece.begin(), piece.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '.' || c == '_' || c == '-';
    });
}

std::string Extension(const std::string& path)
{
    const std::size_t dot = path.rfind('.');
    std::string extension = dot == std::string::npos ? "" : path.substr(dot + 1);
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension;
}
} // namespace

void DocumentService::Register(Router& router)
{
    // The handlers hold this service's pointer, so it must outlive the router's use of them.
    router.AddPrefix("GET", "/comm/company/", [this](const Call& call) { return Serve(call); });
    router.AddPrefix("GET", "/images/", [this](const Call& call) { return Serve(call); });
}

std::optional<std::string> DocumentService::Resolve(const std::string& root, const std::string& path)
{
    std::string resolved = root;
    std::size_t start = 1;
    // The bound includes path.size(), so a trailing slash still yields a last, empty piece and is
    // refused: "/images/" gives "images", then "".
    while (start <= path.size())
    {
        // Without a further slash, find returns npos and min cuts the last piece at the end of the
        // path.
        const std::size_t slash = std::min(path.find('/', start), path.size());
        const std::string piece = path.substr(start, slash - start);
        if (!PlainName(piece))
            return std::nullopt;
        resolved = base::Files::Join(resolved, piece);
        start = slash + 1;
    }
    return resolved;
}

std::string DocumentService::ContentType(const std::string& path)
{
    const std::string extension = Extension(path);
    if (extension == "txt")
        return "text/plain; charset=utf-8";
    if (extension == "jpg" || extension == "jpeg")
        return "image/jpeg";
    if (extension == "png")
        return "image/png";
    if (extension == "json")
        return "application/json";
    return "application/octet-stream";
}

Reply DocumentService::Serve(const Call& call)
{
    const std::optional<std::string> file = Resolve(context.assets, call.path);
    if (!file)
        return Envelope::BadRequest("the document path holds a piece that is not a plain name");
    // The overload with an error code returns false when the lookup fails instead of throwing, so
    // that case answers NotFound, as a folder does.
    std::error_code failed;
    if (!std::filesystem::is_regular_file(*file, failed))
        return Envelope::Error(EnvelopeCode::NotFound, "no such document");
    const auto bytes = base::Files::ReadText(*file);
    if (!bytes)
        return Envelope::Error(EnvelopeCode::ServerError, "document cannot be read");
    return Reply{200, ContentType(*file), *bytes};
}

} // namespace korvel::server

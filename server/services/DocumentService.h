#pragma once

#include <optional>
#include <string>

#include "server/http/Router.h"
#include "server/services/ServiceContext.h"

namespace korvel::server
{

/// The data server: the documents under "comm/company/<company>/app/src/main/assets/" (privacy policy
/// text, agreement pictures) and web images under "images/", read from the assets folder. Every path
/// piece must be a plain name (letters, digits, ".", "_", "-", and not "." or ".."), so no request
/// reaches a file outside that folder.
class DocumentService
{
public:
    explicit DocumentService(ServiceContext& context) : context(context) {}
    void Register(Router& router);

    Reply Serve(const Call& call);

    /// The file below `root` a request path names, or nullopt when any piece is not a plain name.
    static std::optional<std::string> Resolve(const std::string& root, const std::string& path);
    /// The content type of a file by its extension.
    static std::string ContentType(const std::string& path);

private:
    ServiceContext& context;
};

} // namespace korvel::server

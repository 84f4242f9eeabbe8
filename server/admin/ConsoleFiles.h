#pragma once

#include <string>

#include "server/admin/AdminAccess.h"
#include "server/http/Router.h"

namespace korvel::server
{

/// The console's pages: "/console/" and the plain files of `assets`/console (HTML, CSS, JavaScript,
/// pictures), and "/console/chart.js" from the system's JavaScript folder (the Debian package of the
/// chart library). Behind the same access check as the admin routes, with a content policy that lets a
/// page load nothing but this server's own files; preflights under "/admin/" and "/console" are refused.
class ConsoleFiles
{
public:
    static constexpr const char* CHART = "chart.js/chart.min.js";

    /// `javascript` is the system's JavaScript folder ("/usr/share/javascript").
    ConsoleFiles(std::string assets, std::string javascript, const AdminAccess& access)
        : folder(std::move(assets) + "/console"), javascript(std::move(javascript)), access(access)
    {
    }
    void Register(Router& router);

    Reply Serve(const Call& call) const;

private:
    Reply File(const std::string& path, const std::string& name) const;

    std::string folder;
    std::string javascript;
    const AdminAccess& access;
};

} // namespace korvel::server

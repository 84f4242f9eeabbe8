#pragma once

#include <string>

#include "base/Result.h"

namespace korvel::server
{

/// The server's own settings file (`--settings`), a JSON object; for now it holds the admin token that
/// opens the console from beyond loopback: {"adminToken": "at least 16 printable characters"}. The
/// token is a secret: it is never logged, and a problem with it is reported without its value.
struct ServerSettings
{
    static constexpr std::size_t MIN_TOKEN = 16;

    std::string adminToken;

    /// Reads the file; a failure names the file and the field when it cannot be used.
    static base::Result<ServerSettings> Load(const std::string& path);
};

} // namespace korvel::server

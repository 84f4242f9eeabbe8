#pragma once

#include <string>
#include <vector>

#include "server/http/Call.h"
#include "server/http/Router.h"

namespace korvel::server
{

/// Lets the browser build of the game, served from its own origin, call the game's routes: preflights
/// from the configured origins (--web-origin) are answered and their answers carry the origin back.
/// Nothing else is loosened: other origins get nothing, and the console's routes ("/admin/",
/// "/console") keep refusing preflights and carry no cross-origin header. With no origin configured
/// the server answers as it always did.
class CrossOrigin
{
public:
    /// Methods a game page may send.
    static constexpr const char* METHODS = "GET, POST, PUT";

    explicit CrossOrigin(std::vector<std::string> origins) : origins(std::move(origins)) {}

    /// Answers preflights on every path outside the console's, and marks the answers of allowed origins.
    void Register(Router& router) const;
    /// Whether `origin` (an Origin header) is one of the game's own.
    bool Allows(const std::string& origin) const;

private:
    Reply Preflight(const Call& call) const;
    void Mark(const Call& call, Reply& reply) const;

    std::vector<std::string> origins;
};

} // namespace korvel::server

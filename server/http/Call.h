#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace korvel::server
{

/// One request as the services see it, free of the HTTP library: the path without its query, the
/// query parameters (the first value of a repeated name), the headers by lower-case name, the body.
struct Call
{
    std::string method;
    std::string path;
    std::map<std::string, std::string> query;
    std::map<std::string, std::string> headers;
    std::string body;
    /// The address of the connection's other end ("127.0.0.1", "::1", ...), as the socket reports it.
    std::string peer;

    /// A header value by name (any case); empty when absent.
    std::string Header(const std::string& name) const;
    bool HasQuery(const std::string& name) const { return query.count(name) != 0; }
    /// A query value; empty when absent.
    std::string Query(const std::string& name) const;
};

/// One answer: HTTP status, content type and body.
struct Reply
{
    int status = 200;
    std::string contentType = "application/json";
    std::string body;
    /// Further response headers (the console's content policy, an authentication challenge).
    std::vector<std::pair<std::string, std::string>> headers;
};

} // namespace korvel::server

#pragma once

#include <memory>
#include <string>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "tests/server/BackendFixture.h"
#include "tests/server/ServerHarness.h"

namespace korvel::server::testing
{

/// An endpoint test run on both storage backends against a server of its own over loopback.
class ServerFixture : public BackendFixture
{
protected:
    /// The answer's body as JSON (null when it is not JSON).
    static nlohmann::ordered_json Body(const httplib::Result& result)
    {
        if (!result)
            return nullptr;
        return nlohmann::ordered_json::parse(result->body, nullptr, false);
    }
    /// The envelope's code, or -1 without an answer or envelope.
    static int Code(const httplib::Result& result)
    {
        const auto body = Body(result);
        return body.is_object() && body.contains("code") && body["code"].is_number_integer() ? body["code"].get<int>() : -1;
    }
    static int Status(const httplib::Result& result) { return result ? result->status : -1; }

    std::unique_ptr<ServerHarness> server;
};

} // namespace korvel::server::testing

/// Starts this run's server on a fresh database, or skips the test when PostgreSQL cannot start.
#define KORVEL_START_SERVER()                                                                                         \
    KORVEL_FRESH_DATABASE(korvelDb);                                                                                  \
    server = std::make_unique<ServerHarness>(korvelDb);                                                               \
    ASSERT_TRUE(server->Ok()) << server->Error()

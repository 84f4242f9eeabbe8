#pragma once

#include <memory>
#include <string>
#include <thread>

#include <httplib.h>
#include <gtest/gtest.h>

#include "server/KorvelServer.h"

namespace korvel::server::testing
{

/// The server run in this process on a free loopback port, with the repository's seed file (or a
/// given one) and documents; stopped when the harness goes.
class ServerHarness
{
public:
    explicit ServerHarness(const std::string& db, std::string seed = SINKHAVEN_SOURCE_DIR "/server/seed.json")
    {
        ServerOptions options;
        options.db = db;
        options.seed = std::move(seed);
        options.assets = SINKHAVEN_SOURCE_DIR "/server/assets";
        options.frontend.workers = 8;
        auto started = KorvelServer::Start(options);
        error = started.error;
        if (started)
        {
            server = std::move(*started.value);
            runner = std::thread([this] { server->Run(); });
        }
    }
    ~ServerHarness()
    {
        if (server)
        {
            server->Stop();
            runner.join();
        }
    }
    ServerHarness(const ServerHarness&) = delete;
    ServerHarness& operator=(const ServerHarness&) = delete;

    bool Ok() const { return server != nullptr; }
    const std::string& Error() const { return error; }
    int Port() const { return server->Port(); }
    const KorvelServer& Server() const { return *server; }
    Storage& Store() { return server->Store(); }

    /// The rows of a table that meet a condition (for checking what a request stored).
    std::int64_t Rows(const std::string& table, const std::string& where = "1 = 1")
    {
        std::int64_t count = -1;
        server->Store().Transact([&](StorageSession& session) {
            count = std::stoll(session.Query("SELECT COUNT(*) FROM " + table + " WHERE " + where).at(0).at(0).value_or("-1"));
        });
        return count;
    }
    /// Runs one statement on the server's database (moving stored times back, for instance).
    void Exec(const std::string& sql)
    {
        server->Store().Transact([&](StorageSession& session) { session.Exec(sql); });
    }
    /// The first column of the first row of a query, or empty.
    std::string Value(const std::string& sql)
    {
        std::string value;
        server->Store().Transact([&](StorageSession& session) {
            const auto rows = session.Query(sql);
            if (!rows.empty() && rows[0][0])
                value = *rows[0][0];
        });
        return value;
    }

    /// A client of this server with the standard headers of a player.
    httplib::Client Client(const std::string& openid = "player-one") const
    {
        httplib::Client client("127.0.0.1", server->Port());
        client.set_default_headers({{"openid", openid}, {"uuid", "uuid-" + openid}, {"umid", "diruz_local"},
                                    {"channel", "wx"}, {"platform", "1"}});
        client.set_read_timeout(10, 0);
        return client;
    }

private:
    std::string error;
    std::unique_ptr<KorvelServer> server;
    std::thread runner;
};

} // namespace korvel::server::testing

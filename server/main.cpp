// korvel-server: the publisher's game server, data server and tracking service for one machine.
#include <csignal>
#include <cstdio>
#include <thread>

#include <pthread.h>

#include <CLI/CLI.hpp>

#include "engine/core/Log.h"
#include "server/KorvelServer.h"

#ifndef KORVEL_SERVER_ASSETS
#define KORVEL_SERVER_ASSETS "server/assets"
#endif

namespace
{
/// Stops the server on SIGINT or SIGTERM; the signals are blocked everywhere else, so this thread is
/// the only one that ever sees them.
std::thread StopOnSignal(korvel::server::KorvelServer& server, sigset_t signals)
{
    return std::thread([&server, signals] {
        int received = 0;
        sigwait(&signals, &received);
        server.Stop();
    });
}
} // namespace

int main(int argc, char** argv)
{
    CLI::App app{"korvel-server: the game server, data server and tracking service on one port"};
    korvel::server::ServerOptions options;
    options.assets = KORVEL_SERVER_ASSETS;
    app.add_option("--port", options.port, "port to listen on; 0 picks a free one")->check(CLI::Range(0, 65535));
    app.add_option("--host", options.host, "address to listen on");
    app.add_option("--db", options.db, "SQLite file, or a PostgreSQL connection (postgresql://... or \"dbname=...\")")
        ->required();
    app.add_option("--seed", options.seed, "seed file (game configuration, goods, codes, app keys)")->required();
    app.add_option("--assets", options.assets, "folder of the served documents and images");
    app.add_option("--threads", options.threads, "request workers")->check(CLI::Range(2, 256));
    app.add_option("--settings", options.settings, "the server's settings file (JSON: adminToken for the console "
                                                   "beyond loopback)");
    app.add_option("--web-origin", options.webOrigins, "origin of the browser game's page whose requests are let "
                                                     "through (repeatable), as http://127.0.0.1:8000");
    app.add_option("--pool", options.poolSize, "PostgreSQL connections")->check(CLI::Range(1, 64));
    std::string sync = "full";
    app.add_option("--sqlite-sync", sync, "full: every commit reaches the disk; normal: a killed server still loses "
                                          "nothing, a power cut may lose the last commits")
        ->check(CLI::IsMember({"full", "normal"}));
    CLI11_PARSE(app, argc, argv);
    options.syncEveryCommit = sync == "full";

    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    std::string error;
    auto server = korvel::server::KorvelServer::Start(options, error);
    if (!server)
    {
        engine::Log::Error("korvel-server: " + error);
        return 1;
    }
    std::printf("listening on http://%s:%d/\n", options.host.c_str(), server->Port());
    std::fflush(stdout);
    const std::string host = options.host.find(':') == std::string::npos ? options.host : "[" + options.host + "]";
    engine::Log::Info("korvel-server: publisher console at http://" + host + ":" + std::to_string(server->Port()) +
                      "/console/");
    std::thread stopper = StopOnSignal(*server, signals);
    const bool ran = server->Run();
    if (!ran)
        pthread_kill(stopper.native_handle(), SIGTERM);
    stopper.join();
    return ran ? 0 : 1;
}

// korvel-server: the publisher's game server, data server and tracking service for one machine.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

#include <pthread.h>
#include <sys/resource.h>

#include <CLI/CLI.hpp>

#include "base/Log.h"
#include "server/KorvelServer.h"

#ifndef KORVEL_SERVER_ASSETS
// A build can define this folder itself; the fallback is a relative path, so without --assets it
// resolves against the working directory the server is started from.
#define KORVEL_SERVER_ASSETS "server/assets"
#endif

namespace
{
/// Stops the server on SIGINT or SIGTERM; the signals are blocked everywhere else, so this thread is
/// the only one that ever sees them.
std::thread StopOnSignal(korvel::server::KorvelServer& server, sigset_t signals)
{
    // The server is captured by reference and the signal set by copy, so the caller must join this
    // thread before the server is destroyed.
    return std::thread([&server, signals] {
        int received = 0;
        // Waiting in an ordinary thread instead of a signal handler lets Stop() lock or allocate.
        // One signal is taken and the thread then ends.
        sigwait(&signals, &received);
        server.Stop();
    });
}
} // namespace

int main(int argc, char** argv)
{
    // One descriptor per connection: thousands of kept-alive clients need more than the usual 1,024.
    rlimit files{};
    // Raising the soft limit up to the hard one needs no privilege: with 1,024 soft and 524,288
    // hard the process gets 524,288. If either call fails, the server goes on with the limit it
    // had.
    if (::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max)
    {
        files.rlim_cur = files.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &files);
    }

    CLI::App app{"korvel-server: the game server, data server and tracking service on one port"};
    korvel::server::ServerOptions options;
    // Set before the options are bound: CLI11 writes a bound variable when its option is given, so
    // what it holds here is the default.
    options.assets = KORVEL_SERVER_ASSETS;
    app.add_option("--port", options.port, "port to listen on; 0 picks a free one")->check(CLI::Range(0, 65535));
    app.add_option("--host", options.host, "address to listen on");
    app.add_option("--db", options.db, "SQLite file, or a PostgreSQL connection (postgresql://... or \"dbname=...\")")
        ->required();
    app.add_option("--seed", options.seed, "seed file (game configuration, goods, codes, app keys)")->required();
    app.add_option("--assets", options.assets, "folder of the served documents and images");
    bool allowRemote = false;
    app.add_flag("--allow-remote", allowRemote,
                 "allow a --host beyond this machine (the protocol carries no credential: any caller can act "
                 "as any player)");
    auto& frontend = options.frontend;
    app.add_option("--threads", frontend.workers, "request workers; 0: one per core")->check(CLI::Range(0, 256));
    app.add_option("--io-threads", frontend.ioThreads, "threads reading and writing sockets")->check(CLI::Range(1, 64));
    double headerSeconds = 5, requestSeconds = 30, idleSeconds = 60;
    app.add_option("--header-timeout", headerSeconds, "seconds from a request's first byte to the end of its header")
        ->check(CLI::Range(0.05, 3600.0));
    app.add_option("--request-timeout", requestSeconds, "seconds for a whole request, and again for its answer")
        ->check(CLI::Range(0.05, 3600.0));
    app.add_option("--idle-timeout", idleSeconds, "seconds a kept-alive connection may wait for its next request")
        ->check(CLI::Range(0.05, 86400.0));
    app.add_option("--pool", options.poolSize, "PostgreSQL connections; 0: one per request worker")
        ->check(CLI::Range(0, 256));
    app.add_option("--settings", options.settings, "the server's settings file (JSON: adminToken for the console "
                                                   "beyond loopback)");
    app.add_option("--web-origin", options.webOrigins, "origin of the browser game's page whose requests are let "
                                                     "through (repeatable), as http://127.0.0.1:8000");
    std::string sync = "full";
    app.add_option("--sqlite-sync", sync, "full: every commit reaches the disk; normal: a killed server still loses "
                                          "nothing, a power cut may lose the last commits")
        ->check(CLI::IsMember({"full", "normal"}));
    app.add_flag("--fail-archive-downloads", options.failArchiveDownloads,
                 "tests only: both archive downloads answer 500, as a server in trouble");
    // The macro returns from main on a bad argument and also for --help, so option values may be
    // used only after it.
    CLI11_PARSE(app, argc, argv);
    options.syncEveryCommit = sync == "full";
    // The cast drops fractions of a millisecond: 2.5 seconds become 2500 ms, 1.2345 seconds become
    // 1234 ms.
    const auto milliseconds = [](double seconds) { return std::chrono::milliseconds(static_cast<long>(seconds * 1000)); };
    frontend.headerTimeout = milliseconds(headerSeconds);
    frontend.requestTimeout = milliseconds(requestSeconds);
    frontend.idleTimeout = milliseconds(idleSeconds);
    if (!korvel::server::HttpFrontend::IsLoopback(options.host))
    {
        if (!allowRemote)
        {
            base::Log::Error("korvel-server: --host " + options.host +
                               " reaches beyond this machine; add --allow-remote to serve it (see docs/server.md)");
            return 1;
        }
        base::Log::Warning("korvel-server: serving " + options.host +
                             " beyond this machine: the publisher protocol carries no credential, so any caller "
                             "that reaches this port can read and change any player's data");
    }

    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // A new thread inherits its creator's mask, so this must come before Start and the stopper
    // thread. If one thread had the signals unblocked, their default action could end the process
    // there instead of waking sigwait.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    // Writing to a connection the client has closed then fails with EPIPE instead of killing the
    // process.
    std::signal(SIGPIPE, SIG_IGN);

    auto started = korvel::server::KorvelServer::Start(options);
    if (!started)
    {
        base::Log::Error("korvel-server: " + started.error);
        return 1;
    }
    const std::unique_ptr<korvel::server::KorvelServer> server = std::move(*started.value);
    // Prints the port in use, since the requested one may be 0. The flush matters when stdout is a
    // pipe or file: it is then fully buffered, and a program waiting for this line would not see
    // it.
    std::printf("listening on http://%s:%d/\n", options.host.c_str(), server->Port());
    std::fflush(stdout);
    const std::string host = options.host.find(':') == std::string::npos ? options.host : "[" + options.host + "]";
    base::Log::Info("korvel-server: publisher console at http://" + host + ":" + std::to_string(server->Port()) +
                      "/console/");
    // A signal that arrived since the mask was set is still pending and is taken as soon as this
    // thread waits.
    std::thread stopper = StopOnSignal(*server, signals);
    const bool ran = server->Run();
    // With no signal sent, the stopper would sit in sigwait and the join would hang, so a failed
    // Run wakes it with a SIGTERM. Stop() is therefore called on this path too.
    if (!ran)
        pthread_kill(stopper.native_handle(), SIGTERM);
    stopper.join();
    return ran ? 0 : 1;
}

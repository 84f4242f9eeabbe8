#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/Result.h"
#include "server/ServerSettings.h"
#include "server/http/CrossOrigin.h"
#include "server/admin/AdminAccess.h"
#include "server/admin/ConsoleRecorder.h"
#include "server/http/HttpFrontend.h"
#include "server/http/Router.h"
#include "server/seed/SeedLoader.h"
#include "server/services/ServiceContext.h"
#include "server/storage/Storage.h"

namespace korvel::server
{

/// How to start the server.
struct ServerOptions
{
    std::string host = "127.0.0.1";
    int port = 0;
    /// SQLite file path or PostgreSQL connection text.
    std::string db;
    std::string seed;
    /// Folder of the data server's documents and web images.
    std::string assets;
    /// Request workers, deadlines and request bounds of the HTTP side.
    FrontendSettings frontend;
    /// SQLite: sync every commit to disk (true) or at checkpoints only (see SqliteStorage::Open).
    bool syncEveryCommit = true;
    /// PostgreSQL connections; 0: one per request worker.
    std::size_t poolSize = 0;
    /// The server's settings file (see ServerSettings); empty for none.
    std::string settings;
    /// Where the system's JavaScript packages live (the console's chart library).
    std::string javascript = "/usr/share/javascript";
    /// Tests only: the archive downloads fail (see ServiceContext::failArchiveDownloads).
    bool failArchiveDownloads = false;
    /// Origins of the browser build's pages ("http://127.0.0.1:8000") whose requests are let through.
    std::vector<std::string> webOrigins;
};

/// The publisher's game server, data server and tracking service on one port: opens storage and seed,
/// registers every endpoint and serves them. Tests run it in-process on port 0.
class KorvelServer
{
public:
    /// Opens everything and binds the port; the refusal says what failed.
    static base::Result<std::unique_ptr<KorvelServer>> Start(const ServerOptions& options);
    ~KorvelServer();

    int Port() const { return port; }
    Storage& Store() { return *storage; }
    /// Answers a call as a request from the front end would be answered; tests use it to set what only
    /// a socket could, such as the peer's address.
    Reply Dispatch(const Call& call) const { return router.Dispatch(call); }
    /// Serves until Stop (blocking).
    bool Run();
    void Stop();

private:
    KorvelServer() = default;
    void RegisterServices();
    void RegisterConsole(const ServerOptions& options, const ServerSettings& settings);

    std::unique_ptr<Storage> storage;
    SeedLoader seed;
    std::unique_ptr<ServiceContext> context;
    /// Before the router and the front end, so they outlive every request that reads them.
    std::unique_ptr<AdminAccess> adminAccess;
    std::unique_ptr<ConsoleRecorder> recorder;
    std::unique_ptr<CrossOrigin> crossOrigin;
    Router router;
    std::unique_ptr<HttpFrontend> frontend;
    std::vector<std::shared_ptr<void>> services;
    int port = -1;
};

} // namespace korvel::server

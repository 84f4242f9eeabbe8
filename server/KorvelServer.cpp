#include "server/KorvelServer.h"

#include "base/Log.h"

#include "server/admin/AdminService.h"
#include "server/admin/ConsoleFiles.h"
#include "server/admin/ConsoleSchema.h"
#include "server/services/AnalyticsService.h"
#include "server/services/ArchiveService.h"
#include "server/services/DocumentService.h"
#include "server/services/LoginService.h"
#include "server/services/OrderService.h"
#include "server/services/RankService.h"
#include "server/services/RealNameService.h"
#include "server/services/RedeemService.h"
#include "server/services/SubscribeService.h"
#include "server/services/TrackingService.h"
#include "server/storage/StorageFactory.h"

namespace korvel::server
{
namespace
{
// The shared_ptr<void> still destroys a T, since the deleter is fixed by make_shared; this lets
// unrelated service types share one list.
template <typename T>
std::shared_ptr<void> Make(ServiceContext& context, Router& router)
{
    auto service = std::make_shared<T>(context);
    service->Register(router);
    return service;
}
} // namespace

base::Result<std::unique_ptr<KorvelServer>> KorvelServer::Start(const ServerOptions& options)
{
    using Started = base::Result<std::unique_ptr<KorvelServer>>;
    std::unique_ptr<KorvelServer> server(new KorvelServer());
    ServerSettings settings;
    if (!options.settings.empty())
    {
        base::Result<ServerSettings> loaded = ServerSettings::Load(options.settings);
        if (!loaded)
            return Started::Failure(loaded.error);
        settings = std::move(*loaded.value);
    }
    if (const base::Result<> opened = server->seed.Open(options.seed); !opened)
        return Started::Failure(opened.error);
    const std::size_t pool =
        options.poolSize > 0 ? options.poolSize : static_cast<std::size_t>(options.frontend.Workers());
    auto storage = StorageFactory::Open(options.db, pool, options.syncEveryCommit);
    if (!storage)
        return Started::Failure(storage.error);
    server->storage = std::move(*storage.value);
    server->context.reset(
        new ServiceContext{*server->storage, server->seed, options.assets, options.failArchiveDownloads});
    if (const base::Result<> created = ConsoleSchema::Create(*server->storage); !created)
        return Started::Failure("cannot create the console's tables: " + created.error);
    server->RegisterServices();
    server->RegisterConsole(options, settings);
    server->crossOrigin = std::make_unique<CrossOrigin>(options.webOrigins);
    server->crossOrigin->Register(server->router);
    server->frontend = std::make_unique<HttpFrontend>(server->router, options.frontend);
    server->port = server->frontend->Bind(options.host, options.port);
    if (server->port <= 0)
        return Started::Failure("cannot listen on " + options.host + ":" + std::to_string(options.port));
    return Started::Success(std::move(server));
}

// Members go in reverse order of declaration: the frontend before the router it refers to, and
// storage last.
KorvelServer::~KorvelServer() = default;

void KorvelServer::RegisterServices()
{
    services.push_back(Make<LoginService>(*context, router));
    services.push_back(Make<OrderService>(*context, router));
    services.push_back(Make<ArchiveService>(*context, router));
    services.push_back(Make<RankService>(*context, router));
    services.push_back(Make<AnalyticsService>(*context, router));
    services.push_back(Make<RedeemService>(*context, router));
    services.push_back(Make<SubscribeService>(*context, router));
    services.push_back(Make<TrackingService>(*context, router));
    services.push_back(Make<DocumentService>(*context, router));
    services.push_back(Make<RealNameService>(*context, router));
}

void KorvelServer::RegisterConsole(const ServerOptions& options, const ServerSettings& settings)
{
    adminAccess = std::make_unique<AdminAccess>(options.host, settings.adminToken);
    if (!adminAccess->LoopbackOnly() && settings.adminToken.empty())
        base::Log::Info("korvel-server: listening beyond loopback without an admin token in --settings; the "
                          "console answers nobody");
    recorder = std::make_unique<ConsoleRecorder>(*context);
    recorder->Watch(router);
    auto admin = std::make_shared<AdminService>(*context, *adminAccess, *recorder);
    admin->Register(router);
    services.push_back(admin);
    auto files = std::make_shared<ConsoleFiles>(options.assets, options.javascript, *adminAccess);
    files->Register(router);
    services.push_back(files);
}

bool KorvelServer::Run() { return frontend->Run(); }

void KorvelServer::Stop() { frontend->Stop(); }

} // namespace korvel::server

// Fuzzes the local publisher server's request handling: every endpoint gets arbitrary queries, headers
// and bodies (raw, as JSON text, Base64 or gzip as the endpoint expects) against an in-memory database.
// Nothing may crash, hang or leak; answers are not checked here (the tests do that).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/Log.h"
#include "server/http/ContentDecoder.h"
#include "server/http/FrontendSettings.h"
#include "server/http/RequestTarget.h"
#include "server/http/Router.h"
#include "server/seed/SeedLoader.h"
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

namespace
{
using namespace korvel::server;

/// The server's services over one in-memory database, made once for the whole run.
struct Fixture
{
    Fixture()
    {
        base::Log::SetEnabled(false);
        storage = std::move(*StorageFactory::Open(":memory:", 1).value);
        seed.Open(SINKHAVEN_SOURCE_DIR "/server/seed.json");
        context = std::make_unique<ServiceContext>(ServiceContext{*storage, seed, SINKHAVEN_SOURCE_DIR "/server/assets", false});
        login = std::make_unique<LoginService>(*context);
        orders = std::make_unique<OrderService>(*context);
        archives = std::make_unique<ArchiveService>(*context);
        ranks = std::make_unique<RankService>(*context);
        analytics = std::make_unique<AnalyticsService>(*context);
        redeem = std::make_unique<RedeemService>(*context);
        subscribe = std::make_unique<SubscribeService>(*context);
        tracking = std::make_unique<TrackingService>(*context);
        documents = std::make_unique<DocumentService>(*context);
        realName = std::make_unique<RealNameService>(*context);
        login->Register(router);
        orders->Register(router);
        archives->Register(router);
        ranks->Register(router);
        analytics->Register(router);
        redeem->Register(router);
        subscribe->Register(router);
        tracking->Register(router);
        documents->Register(router);
        realName->Register(router);
    }

    std::unique_ptr<Storage> storage;
    SeedLoader seed;
    std::unique_ptr<ServiceContext> context;
    std::unique_ptr<LoginService> login;
    std::unique_ptr<OrderService> orders;
    std::unique_ptr<ArchiveService> archives;
    std::unique_ptr<RankService> ranks;
    std::unique_ptr<AnalyticsService> analytics;
    std::unique_ptr<RedeemService> redeem;
    std::unique_ptr<SubscribeService> subscribe;
    std::unique_ptr<TrackingService> tracking;
    std::unique_ptr<DocumentService> documents;
    std::unique_ptr<RealNameService> realName;
    Router router;
};

const std::vector<std::pair<std::string, std::string>> ROUTES = {
    {"GET", "/mini/login/login"},           {"GET", "/tool/time"},
    {"GET", "/api/goods/getGameGoodsByAIdUnSec"}, {"POST", "/mini/order/unifyCreateOrder"},
    {"PUT", "/mini/order/updateOrderStatus"},     {"POST", "/mini/archives/saveArchives"},
    {"POST", "/mini/archives/mongoSaveArchives"}, {"GET", "/mini/archives/getArchivesCategory"},
    {"GET", "/mini/archives/mongoGetArchives"},   {"POST", "/mini/archives/saveRankArchive"},
    {"GET", "/mini/archives/getRankArchive"},     {"GET", "/mini/archives/getProvinceByIp"},
    {"POST", "/app/events/batchOutputConsumeRecord"}, {"POST", "/mini/events/levelRecord"},
    {"POST", "/mini/events/shareEvents"},         {"GET", "/kv/redeem/updateStatus"},
    {"POST", "/mini/subscribe/subscribeMessage"}, {"POST", "/mini/subscribe/cancelSubscribe"},
    {"POST", "/app/antiAddiction/authenticationCheck"}, {"POST", "/v1/track/sinkhaven-local"},
    {"GET", "/comm/company/korvel/app/src/main/assets/"}, {"GET", "/images/"},
};

/// Splits the input at 0xFF bytes into the pieces of a call.
std::vector<std::string> Pieces(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::string> pieces(1);
    for (std::size_t i = 0; i < size; ++i)
    {
        if (data[i] == 0xFF && pieces.size() < 6)
            pieces.emplace_back();
        else
            pieces.back() += static_cast<char>(data[i]);
    }
    pieces.resize(6);
    return pieces;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Fixture fixture; // one database for the whole run; libFuzzer owns the process
    if (size < 1)
        return 0;
    const auto& [method, path] = ROUTES[data[0] % ROUTES.size()];
    const std::vector<std::string> pieces = Pieces(data + 1, size - 1);
    Call call;
    call.method = method;
    call.path = path + (path.back() == '/' ? pieces[5] : "");
    // Query values under the names the endpoints read, headers a player sends, then the body.
    for (const char* name : {"gameVersion", "actionId", "orderSn", "status", "sign", "paramId", "code", "openId"})
        call.query[name] = pieces[0];
    call.query["sign"] = pieces[1];
    call.headers["openid"] = pieces[2];
    call.headers["archivesversion"] = pieces[3];
    call.headers["gameversion"] = pieces[3];
    call.headers["sign"] = pieces[1];
    call.body = pieces[4];
    // The HTTP side's own readers of outside input: the request target and an inflated body.
    RequestTarget::Parse(pieces[0]);
    ContentDecoder::Decode(pieces[3].size() % 2 ? "gzip" : "deflate", call.body, FrontendSettings::MAX_BODY);
    fixture.router.Dispatch(call);
    return 0;
}

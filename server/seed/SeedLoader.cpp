/*
 * Turns the seed file's JSON into a checked Seed and swaps in a new one when the file changes.
 * Parse walks the sections through one root reader; a bad value is noted without stopping the
 * walk, and a single check at the end drops the whole Seed. Open does the first load, and Current
 * later compares the file's time and replaces the seed if the new text loads. Both update the seed
 * and its time stamp under one mutex, and callers hold the immutable Seed by shared pointer.
 */
#include "server/seed/SeedLoader.h"

#include <chrono>

#include "base/FieldReader.h"
#include "base/Files.h"
#include "base/Log.h"
#include "sdk/core/records/RecordJson.h"

namespace korvel::server
{
namespace
{
// Steady time, so a change of the system clock neither delays nor hurries the next check; the
// value is good only for differences.
std::int64_t NowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

namespace records = KorvelSDK::DataStruct;

void ReadGoods(base::FieldReader& root, Seed& seed)
{
    const std::size_t count = root.ArraySize("goods", false);
    base::FieldReader list = root.Child("goods");
    for (std::size_t i = 0; i < count; ++i)
    {
        base::FieldReader item = list.Element(i);
        records::GoodsData goods;
        goods.actionId = item.RequiredInt("actionId");
        goods.name = item.String("name", "");
        goods.price = item.Float("price", 0.0f);
        // A price of 0 passes. A failure does not leave the loop: the item is still added, and
        // Parse discards the Seed as a whole.
        if (goods.price < 0.0f)
            item.Fail("price", "must not be negative");
        seed.goods.push_back(goods);
    }
}

/// Reads one of the login records, so that a seed the game could not read is refused here.
template <class T>
void ReadShared(base::FieldReader& root, const std::string& key, T& into)
{
    if (!root.Has(key))
        return;
    const base::FieldReader member = root.Member(key);
    if (!member.IsObject())
    {
        root.Fail(key, "expected an object");
        return;
    }
    const base::Result<> result = records::ReadRecord(member.Json(), into);
    if (!result)
        root.Fail(key, result.error);
}

void ReadCodes(base::FieldReader& root, Seed& seed)
{
    const std::size_t count = root.ArraySize("redeemCodes", false);
    base::FieldReader list = root.Child("redeemCodes");
    for (std::size_t i = 0; i < count; ++i)
    {
        base::FieldReader item = list.Element(i);
        SeedRedeemCode code;
        code.redeemCode = item.RequiredString("redeemCode");
        if (code.redeemCode.size() < 6 || code.redeemCode.size() > 32)
            item.Fail("redeemCode", "must have 6 to 32 characters");
        code.type = item.Int("type", 0);
        code.gameName = item.String("gameName", "");
        code.actionId = item.Int("actionId", 0);
        code.actionName = item.String("actionName", "");
        code.pNum = item.Int("pNum", 0);
        if (code.pNum < 0)
            item.Fail("pNum", "must be 0 (any number of players) or more");
        code.expireEnd = item.String("expireEnd", "");
        // The pattern has 10 characters of date, a space and 8 of time, 19 together; an empty text
        // passes as well.
        if (!code.expireEnd.empty() && code.expireEnd.size() != 19)
            item.Fail("expireEnd", "expected \"yyyy-MM-dd HH:mm:ss\"");
        code.goodsName = item.String("goodsName", "");
        code.goodsNum = item.Int("goodsNum", 0);
        // An entry without an id takes its position counted from 1, so inserting another entry
        // ahead of it shifts its id. Give uniqueId in the file where it must stay the same.
        code.uniqueId = item.Int("uniqueId", static_cast<int>(i) + 1);
        seed.redeemCodes.push_back(code);
    }
}

void ReadApps(base::FieldReader& root, Seed& seed)
{
    const std::size_t count = root.ArraySize("trackingApps", false);
    base::FieldReader list = root.Child("trackingApps");
    for (std::size_t i = 0; i < count; ++i)
    {
        base::FieldReader item = list.Element(i);
        const std::string appId = item.RequiredString("appId");
        // When an appId appears twice, the later entry's key replaces the earlier one.
        seed.trackingApps[appId] = item.String("appKey", "");
    }
}

void ReadLeaderboards(base::FieldReader& root, Seed& seed)
{
    const std::size_t count = root.ArraySize("leaderboards", false);
    base::FieldReader list = root.Child("leaderboards");
    for (std::size_t i = 0; i < count; ++i)
    {
        base::FieldReader item = list.Element(i);
        SeedLeaderboard board;
        board.paramId = item.RequiredInt("paramId");
        board.key = item.String("key", std::to_string(board.paramId));
        board.size = item.Int("size", 50);
        if (board.size < 1 || board.size > 1000)
            item.Fail("size", "must be 1 to 1000");
        const std::string kind = item.String("kind", "players");
        if (kind != "players" && kind != "provinces")
            item.Fail("kind", "must be \"players\" or \"provinces\"");
        board.provinces = kind == "provinces";
        seed.leaderboards.push_back(board);
    }
}

} // namespace

base::Result<Seed> SeedLoader::Parse(const std::string& text, const std::string& where)
{
    nlohmann::ordered_json json;
    if (!base::FieldReader(where).Parse(text, json))
        return base::Result<Seed>::Failure(where + ": not valid JSON");
    base::FieldReader root(json, where);
    Seed seed;
    ReadShared(root, "gameConfig", seed.gameConfig);
    if (root.Has("adConfig"))
    {
        // The optional is filled first because ReadShared needs an object to read into. Without
        // the key it stays empty, which keeps absent settings distinct from default ones.
        seed.adConfig.emplace();
        ReadShared(root, "adConfig", *seed.adConfig);
    }
    seed.userTag = root.String("userTag", "");
    seed.location = root.String("location", "[]");
    seed.failDeliveryReports = root.Bool("failDeliveryReports", false);
    ReadGoods(root, seed);
    ReadCodes(root, seed);
    ReadApps(root, seed);
    ReadLeaderboards(root, seed);
    if (!root.Ok())
        return base::Result<Seed>::Failure(root.Error());
    return base::Result<Seed>::Success(std::move(seed));
}

base::Result<Seed> SeedLoader::Read(const std::string& file)
{
    const std::optional<std::string> text = base::Files::ReadText(file);
    if (!text)
        return base::Result<Seed>::Failure(file + ": cannot be read");
    return Parse(*text, file);
}

base::Result<> SeedLoader::Open(const std::string& file)
{
    base::Result<Seed> result = Read(file);
    // A failed load returns before the lock, so the path, seed and stamp already in use stay
    // untouched.
    if (!result.Ok())
        return base::Result<>::Failure(result.error);
    std::lock_guard lock(mutex);
    path = file;
    seed = std::make_shared<const Seed>(std::move(*result.value));
    std::error_code ignored;
    // On an error this overload yields the smallest file time instead of throwing, so the next
    // check that can read the time sees a difference and reloads.
    stamp = std::filesystem::last_write_time(path, ignored);
    lastCheckMs = NowMs();
    return base::Result<>::Success();
}

// The lock is held through a reload, so requests arriving meanwhile wait for its outcome. A
// request that already holds the old pointer keeps a whole, unchanged Seed until it lets go.
std::shared_ptr<const Seed> SeedLoader::Current()
{
    std::lock_guard lock(mutex);
    const std::int64_t now = NowMs();
    // With an interval of 1000, a check at 5000 lets a call at 5999 return at once and one at 6000
    // look at the file. Before a successful Open the path is empty and the returned pointer is
    // null.
    if (path.empty() || now - lastCheckMs < checkIntervalMs)
        return seed;
    lastCheckMs = now;
    std::error_code failed;
    const auto changed = std::filesystem::last_write_time(path, failed);
    // Any different time counts, an older one too, so a restored backup is picked up. While the
    // file's time cannot be read, the seed in use stays.
    if (failed || changed == stamp)
        return seed;
    // Kept before the read, so a broken edit is tried and logged once, not again at each check
    // until the file is next saved.
    stamp = changed;
    base::Result<Seed> result = Read(path);
    if (result.Ok())
    {
        seed = std::make_shared<const Seed>(std::move(*result.value));
        base::Log::Info("seed reloaded from " + path);
    }
    else
        base::Log::Error("seed not reloaded, the last good one stays: " + result.error);
    return seed;
}

} // namespace korvel::server

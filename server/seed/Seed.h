#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "sdk/core/records/ADConfig.h"
#include "sdk/core/records/GameConfig.h"
#include "sdk/core/records/GoodsData.h"
#include "sdk/core/records/RedeemCodeData.h"

namespace korvel::server
{

/// One redeem code and the reward it describes, as the redeem answer carries it; usable once per
/// player (its `redeemStatus` is set per answer).
using SeedRedeemCode = KorvelSDK::RedeemCodeData;

/// A leaderboard id: which score key it ranks, how many rows it answers, and whether it answers
/// players or per-province aggregates.
struct SeedLeaderboard
{
    std::int64_t paramId = 0;
    std::string key;
    int size = 50;
    bool provinces = false;
};

/// What the developer edits in the seed file: the game configuration and advertising settings handed
/// out at login, goods, redeem codes, tracking app keys, leaderboards and the location answer. Plain
/// data, read-only once loaded.
struct Seed
{
    /// Handed out with every login.
    KorvelSDK::DataStruct::GameConfig gameConfig;
    std::optional<KorvelSDK::DataStruct::ADConfig> adConfig;
    std::string userTag;
    /// What the goods query answers and orders are made of (order fields empty).
    std::vector<KorvelSDK::DataStruct::GoodsData> goods;
    std::vector<SeedRedeemCode> redeemCodes;
    /// Tracking app id -> signing key.
    std::map<std::string, std::string> trackingApps;
    std::vector<SeedLeaderboard> leaderboards;
    /// The location answer: a bracketed comma-separated list "[country,province,city]".
    std::string location = "[]";
    /// A fault for tests of the recovery path: every delivery report (order status 4) is answered
    /// with a server error and changes nothing, so paid orders stay undelivered.
    bool failDeliveryReports = false;

    const KorvelSDK::DataStruct::GoodsData* FindGoods(std::int64_t actionId) const;
    const SeedRedeemCode* FindCode(const std::string& code) const;
    /// The seed's leaderboard of that id, or one of players ranked by the id's decimal text.
    SeedLeaderboard Leaderboard(std::int64_t paramId) const;
};

} // namespace korvel::server

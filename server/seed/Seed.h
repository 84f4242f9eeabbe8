#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace korvel::server
{

/// One purchasable item of the seed: what the goods query answers and what orders are made of.
struct SeedGoods
{
    std::int64_t actionId = 0;
    std::string name;
    double price = 0.0;
};

/// One redeem code and the reward it describes; usable once per player.
struct SeedRedeemCode
{
    std::string redeemCode;
    int type = 0;
    std::string gameName;
    int actionId = 0;
    std::string actionName;
    int pNum = 0;
    /// "yyyy-MM-dd HH:mm:ss" in UTC; empty never expires.
    std::string expireEnd;
    std::string goodsName;
    int goodsNum = 0;
    int uniqueId = 0;
};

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
    /// The game configuration object as written in the seed (already checked against the record).
    nlohmann::ordered_json gameConfig = nlohmann::ordered_json::object();
    nlohmann::ordered_json adConfig = nlohmann::ordered_json::object();
    std::string userTag;
    std::vector<SeedGoods> goods;
    std::vector<SeedRedeemCode> redeemCodes;
    /// Tracking app id -> signing key.
    std::map<std::string, std::string> trackingApps;
    std::vector<SeedLeaderboard> leaderboards;
    /// The location answer: a bracketed comma-separated list "[country,province,city]".
    std::string location = "[]";

    const SeedGoods* FindGoods(std::int64_t actionId) const;
    const SeedRedeemCode* FindCode(const std::string& code) const;
    /// The seed's leaderboard of that id, or one of players ranked by the id's decimal text.
    SeedLeaderboard Leaderboard(std::int64_t paramId) const;
};

} // namespace korvel::server

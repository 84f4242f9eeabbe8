/*
 * Looks up seed entries by scanning their vectors in order, so the first of several duplicates
 * wins; returned pointers stay valid only while the Seed lives and its vectors are unchanged.
 */
#include "server/seed/Seed.h"

namespace korvel::server
{

const KorvelSDK::DataStruct::GoodsData* Seed::FindGoods(std::int64_t actionId) const
{
    for (const KorvelSDK::DataStruct::GoodsData& each : goods)
        if (each.actionId == actionId)
            return &each;
    return nullptr;
}

const SeedRedeemCode* Seed::FindCode(const std::string& code) const
{
    for (const SeedRedeemCode& each : redeemCodes)
        if (each.redeemCode == code)
            return &each;
    return nullptr;
}

SeedLeaderboard Seed::Leaderboard(std::int64_t paramId) const
{
    for (const SeedLeaderboard& each : leaderboards)
        if (each.paramId == paramId)
            return each;
    // For id 7 this gives key "7", with the struct's defaults of 50 rows and players.
    SeedLeaderboard plain;
    plain.paramId = paramId;
    plain.key = std::to_string(paramId);
    return plain;
}

} // namespace korvel::server

#pragma once

#include "server/http/Router.h"
#include "server/services/ServiceContext.h"

namespace korvel::server
{

/// Rank archives, leaderboards by id and the province lookup. A player keeps one score per key (the
/// latest one sent); a leaderboard id ranks one key best first, or, when the seed says so, answers
/// per-province counts and sums of that key.
class RankService
{
public:
    /// Longest accepted name, avatar address, extra text, city or province.
    static constexpr std::size_t MAX_TEXT = 512;
    /// Largest score either way: a province's sum of many such scores still fits 64 bits.
    static constexpr std::int64_t MAX_SCORE = 1'000'000'000'000;

    explicit RankService(ServiceContext& context) : context(context) {}
    void Register(Router& router);

    Reply Save(const Call& call);
    Reply Get(const Call& call);
    Reply Province(const Call& call);

private:
    Reply Players(const std::string& player, const SeedLeaderboard& board);
    Reply Provinces(const SeedLeaderboard& board);

    ServiceContext& context;
};

} // namespace korvel::server

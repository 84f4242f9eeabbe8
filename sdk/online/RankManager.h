#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/Result.h"
#include "framework/core/http/StringMap.h"
#include "sdk/core/records/RankRecords.h"
#include "sdk/core/records/SaveRankArchiveForm.h"

namespace KorvelSDK
{

/// The client of the publisher's leaderboard service: stores one score per leaderboard key, reads
/// leaderboards (cached by id, optionally re-ranked with the player's current score), per-province
/// aggregates, and the player's province and city by IP ("rank_province", "rank_city" in the store).
/// A re-rank works on a copy, so the cache keeps what the server served; a board without the
/// player's row, a non-numeric score or a short location fails cleanly.
class RankManager
{
public:
    using Done = std::function<void()>;
    using Fail = std::function<void(const std::string& message)>;
    using RankSuccess = std::function<void(const RankData&)>;
    using ProvinceSuccess = std::function<void(const ProvinceRanks&)>;
    using TextSuccess = std::function<void(const std::string&)>;
    using PartsSuccess = std::function<void(const std::vector<std::string>&)>;

    static RankManager& GetInstance();
    static void Shutdown();

    void SetRank(const std::string& key, const nlohmann::ordered_json& value, Done suc, Fail fail);
    void SetRank(const std::string& key, const nlohmann::ordered_json& value, const std::string& extendField,
                 Done suc, Fail fail);
    void SetRankWithUserInfo(const std::string& key, const nlohmann::ordered_json& value, Done suc, Fail fail);
    /// `selfValue` -1 answers the board as served.
    void GetRank(int paramId, long long selfValue, RankSuccess suc, Fail fail);
    void GetProvinceRank(int paramId, ProvinceSuccess suc, Fail fail);
    void GetProvinceRankSortSum(int paramId, ProvinceSuccess suc, Fail fail);
    void GetProvinceRankSortCount(int paramId, ProvinceSuccess suc, Fail fail);
    void GetProvince(TextSuccess suc, Fail fail, bool real);
    void GetCity(TextSuccess suc, Fail fail, bool real);
    /// The location parts (0 country, 1 province, 2 city); fails when fewer than three arrive.
    void GetLocation(PartsSuccess suc, Fail fail);
    void SetCity(const std::string& city);
    void SetProvince(const std::string& province);
    void ClearCache() { _cacheData.clear(); }
    void ClearCache(int paramId) { _cacheData.erase(paramId); }
    bool HasCache(int paramId) const { return _cacheData.contains(paramId); }

    /// `data` re-ranked for the player's score `selfValue`, or the problem. A board without the
    /// player's row (he has no score yet) ranks him as an appended row.
    static base::Result<RankData> ReRank(RankData data, long long selfValue);
    /// The request path of board `paramId` for the player `openId`, the id percent-encoded.
    static std::string BoardPath(int paramId, const std::string& openId);

private:
    RankManager() = default;
    void Store(const DataStruct::SaveRankArchiveForm& form, Done suc, Fail fail);
    void Answer(const RankData& data, long long selfValue, const RankSuccess& suc, const Fail& fail);
    void SortedProvinces(int paramId, bool bySum, ProvinceSuccess suc, Fail fail);

    std::string _city;
    std::string _province;
    std::map<int, RankData> _cacheData;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    static inline std::unique_ptr<RankManager> instance;
};

} // namespace KorvelSDK

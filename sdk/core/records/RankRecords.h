/*
 * Carries leaderboard rows, provincial aggregates and the answers that wrap them between JSON and
 * C++. The reader and writer in RecordJson.h both walk each record's Visit, so the order of its
 * calls is the key order on writing, and a field left out there is neither read nor written. The
 * answers keep their payload optional, so a null or missing "data" differs from an empty one.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sdk/core/records/RecordMap.h"

namespace KorvelSDK
{

/// One leaderboard row, as the server builds it and the SDK reads it.
struct RankInfos
{
    // Must arrive as JSON text: a bare number here stops the whole read with "expected a string".
    std::string value;
    std::string openId;
    std::string userName;
    std::string avatar;
    std::string extendField;
    int rank = 0;
    std::string city;
    std::string province;
    int provinceUserCount = 0;
    int provinceValue = 0;

    // Self is deduced as const when writing and as mutable when reading, so one list serves both.
    template <class Self, class Fields>
    static void Visit(Self& self, Fields& fields)
    {
        fields("value", self.value);
        fields("openId", self.openId);
        fields("userName", self.userName);
        fields("avatar", self.avatar);
        fields("extendField", self.extendField);
        fields("rank", self.rank);
        fields("city", self.city);
        fields("province", self.province);
        fields("provinceUserCount", self.provinceUserCount);
        fields("provinceValue", self.provinceValue);
    }
};

/// One leaderboard: the player's own row and the rows best first.
struct RankData
{
    std::optional<RankInfos> userInfo;
    // Not optional, so a missing key leaves it empty but null fails the read with "expected an
    // array".
    std::vector<RankInfos> rankList;

    template <class Self, class Fields>
    static void Visit(Self& self, Fields& fields)
    {
        fields("userInfo", self.userInfo);
        fields("rankList", self.rankList);
    }
};

/// One province's aggregate. Counts and sums are 64-bit: a province's summed scores outgrow an int.
struct ProvinceRankData
{
    int virtualSum = 0;
    std::int64_t count = 0;
    std::int64_t sum = 0;
    /// The province's own parts (the server sends none).
    std::vector<ProvinceRankData> list;
    int virtualCount = 0;
    std::int64_t sortCount = 0;
    std::int64_t sortSum = 0;

    template <class Self, class Fields>
    static void Visit(Self& self, Fields& fields)
    {
        fields("virtualSum", self.virtualSum);
        fields("count", self.count);
        fields("sum", self.sum);
        // Reading and writing recurse here, ending at a province whose list is empty, which is
        // written as [].
        fields("list", self.list);
        fields("virtualCount", self.virtualCount);
        fields("sortCount", self.sortCount);
        fields("sortSum", self.sortSum);
    }
};

/// Province name -> aggregate, in the served (or sorted) order.
using ProvinceRanks = DataStruct::RecordDictionary<ProvinceRankData>;

struct RankResponseData
{
    std::string msg;
    int code = 0;
    std::optional<RankData> data;

    template <class Self, class Fields>
    static void Visit(Self& self, Fields& fields)
    {
        fields("msg", self.msg);
        fields("code", self.code);
        fields("data", self.data);
    }
};

struct ProvinceRankResponse
{
    std::string msg;
    int code = 0;
    // The served order survives only if the JSON was parsed as ordered_json, as ParseRecord does;
    // plain nlohmann::json sorts its keys.
    std::optional<ProvinceRanks> data;

    template <class Self, class Fields>
    static void Visit(Self& self, Fields& fields)
    {
        fields("msg", self.msg);
        fields("code", self.code);
        fields("data", self.data);
    }
};

struct GetProvinceResponseData
{
    std::string msg;
    int code = 0;
    // Null leaves this absent, while "" gives a present but empty text.
    std::optional<std::string> data;

    template <class Self, class Fields>
    static void Visit(Self& self, Fields& fields)
    {
        fields("msg", self.msg);
        fields("code", self.code);
        fields("data", self.data);
    }
};

// Has no payload field; a "data" key in the answer is ignored as unknown.
struct SaveRankArchiveRespon
{
    std::string msg;
    int code = 0;

    template <class Self, class Fields>
    static void Visit(Self& self, Fields& fields)
    {
        fields("msg", self.msg);
        fields("code", self.code);
    }
};

} // namespace KorvelSDK

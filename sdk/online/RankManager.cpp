/*
 * Sends leaderboard requests over HTTP, parses the JSON answers and reports back through
 * callbacks. Scores go out as a form through Store, with profile and location added on request. A
 * board is fetched once, kept in the cache as served and re-ranked on a copy for the player's
 * current score; province totals are fetched anew on each call. The location is remembered in
 * memory and in the preferences, so a later score upload can skip the lookup. Callbacks that write
 * to the object first test the shared alive flag, because an answer may arrive after Shutdown.
 */
#include "sdk/online/RankManager.h"

#include <algorithm>
#include <charconv>

#include "framework/core/http/HttpManager.h"
#include "framework/core/utility/Debug.h"
#include "framework/core/utility/LogRedaction.h"
#include "base/codec/Ecryption.h"
#include "sdk/core/KV.h"
#include "sdk/core/KVSDKManager.h"
#include "sdk/core/SDKConfig.h"
#include "sdk/core/StoragerManager.h"
#include "sdk/core/FormBody.h"
#include "sdk/core/records/RecordJson.h"
#include "sdk/online/QueryValue.h"

namespace KorvelSDK
{
namespace
{
using KorvelFramework::HttpForm;
using KorvelFramework::HttpHeaders;
using KorvelFramework::HttpManager;
using KorvelFramework::Utility::Debug;
using Json = nlohmann::ordered_json;
using DataStruct::FormText;
using DataStruct::SaveRankArchiveForm;

// Names under which the location survives a restart; renaming them would orphan saved values and
// cause a new lookup by IP.
constexpr const char* CITY_KEY = "rank_city";
constexpr const char* PROVINCE_KEY = "rank_province";

// Before the SDK exists the headers and the open id are empty, so a request is still built instead
// of dereferencing null.
HttpHeaders Headers() { return KV::SDK() ? KV::SDK()->GetHttpHeader() : HttpHeaders{}; }
std::string OpenId() { return KV::SDK() ? KV::SDK()->GetOpenId() : ""; }

/// "rankContents": the Base64 of the one-member object {key: value}, the value keeping its JSON type.
std::string RankContents(const std::string& key, const Json& value)
{
    return KorvelFramework::Utility::Ecryption::Base64Encrypt(
        DataStruct::WriteDictionary(DataStruct::RecordDictionary<Json>{{key, value}}).dump());
}

// Accepts a whole decimal number and nothing else: the parse must consume the full text. "120"
// gives 120, while "12.5", "12 ", "+5", an empty string and a number too big for long long are
// refused.
bool ReadScore(const std::string& text, long long& out)
{
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

void Loading(bool show)
{
    if (show)
        KVSDKManager::Instance().Screens().ShowLoading(5.0f);
    else
        KVSDKManager::Instance().Screens().HideLoading();
}
} // namespace

RankManager& RankManager::GetInstance()
{
    if (!instance)
        instance.reset(new RankManager());
    return *instance;
}

// The flag is cleared before the object goes, so a pending callback that still manages to lock it
// reads false; once the object is destroyed the lock itself fails.
void RankManager::Shutdown()
{
    if (instance)
        *instance->alive = false;
    instance.reset();
}

// Sets just the score in the form; the overload below also carries the caller's extra field.
void RankManager::SetRank(const std::string& key, const Json& value, Done suc, Fail fail)
{
    SaveRankArchiveForm form;
    form.rankContents = FormText::Of(RankContents(key, value));
    Store(form, std::move(suc), std::move(fail));
}

void RankManager::SetRank(const std::string& key, const Json& value, const std::string& extendField, Done suc,
                          Fail fail)
{
    SaveRankArchiveForm form;
    form.rankContents = FormText::Of(RankContents(key, value));
    form.extendField = FormText::Of(extendField);
    Store(form, std::move(suc), std::move(fail));
}

// Uploads a score together with the player's name and avatar, in up to three asynchronous steps:
// profile, location, store. A failed profile or location step ends the chain through fail and
// nothing is stored. After Shutdown the chain stops silently, calling neither callback.
void RankManager::SetRankWithUserInfo(const std::string& key, const Json& value, Done suc, Fail fail)
{
    KVSDKBase* sdk = KV::SDK();
    if (!sdk)
    {
        if (fail)
            fail("RankManager.SetRankWithUserInfo: the SDK has not started");
        return;
    }
    // Held weakly so that a waiting request does not keep the flag alive beyond its manager.
    std::weak_ptr<bool> living = alive;
    sdk->GetUserInfo(
        [this, living, key, value, suc, fail](const DataStruct::UserInfo& user) {
            if (!living.lock() || !*living.lock())
                return;
            SaveRankArchiveForm body;
            body.rankContents = FormText::Of(RankContents(key, value));
            body.userName = FormText::Of(user.nickName);
            body.avatar = FormText::Of(user.avatarUrl);
            // With location switched off, the score goes out at once without city or province.
            if (!SDKConfig::SetRankWithLocation)
                return Store(body, suc, fail);
            // Memory is tried first, then the preferences. Both values must be present: a known
            // city with an empty province still leads to the lookup below.
            if (_city.empty())
                _city = KV::Storager().GetString(CITY_KEY, "");
            if (_province.empty())
                _province = KV::Storager().GetString(PROVINCE_KEY, "");
            if (!_city.empty() && !_province.empty())
            {
                body.city = FormText::Of(_city);
                body.province = FormText::Of(_province);
                return Store(body, suc, fail);
            }
            GetLocation(
                [this, living, body, suc, fail](const std::vector<std::string>& parts) mutable {
                    if (!living.lock() || !*living.lock())
                        return;
                    // GetLocation succeeds with at least three parts, so indexes 1 and 2 exist.
                    // Saving them here lets the next upload take the short path above.
                    SetCity(parts[2]);
                    SetProvince(parts[1]);
                    body.city = FormText::Of(parts[2]);
                    body.province = FormText::Of(parts[1]);
                    Store(body, suc, fail);
                },
                fail);
        },
        [fail](int, const std::string& text) {
            if (fail)
                fail(text);
        });
}

// Success needs a readable answer with code 200; an unreadable one, another code or a transport
// error goes to fail. The callbacks capture no manager state, so they still run after Shutdown.
void RankManager::Store(const SaveRankArchiveForm& form, Done suc, Fail fail)
{
    HttpManager::Instance().Post1(
        "mini/archives/saveRankArchive", FormBody(form),
        [suc, fail](const std::string& text) {
            SaveRankArchiveRespon answer;
            if (const auto read = DataStruct::ParseRecord(text, answer); !read)
            {
                if (fail)
                    fail(read.error);
                return;
            }
            if (answer.code == 200)
            {
                if (suc)
                    suc();
            }
            else if (fail)
            {
                fail("saveRankArchive fail code:" + std::to_string(answer.code));
            }
        },
        [fail](const std::string& text) {
            if (fail)
                fail(text);
        },
        Headers());
}

// Encoding keeps the id a single query value: "a&b" becomes "a%26b" rather than starting a new
// parameter.
std::string RankManager::BoardPath(int paramId, const std::string& openId)
{
    return "mini/archives/getRankArchive?openId=" + QueryValue::Encode(openId) + "&paramId=" + std::to_string(paramId);
}

// Puts the player's score into the rows, sorts them, renumbers them and cuts the list back to its
// served length. With A 50, B 40, C 30 served and a new player D at 45, the order is A, D, B, C; C
// is cut and D gets rank 2. With D at 10 he comes fourth, is cut, and his rank becomes 10000.
base::Result<RankData> RankManager::ReRank(RankData data, long long selfValue)
{
    // A player without a score yet has no row on the board: he is ranked as a new row of his own.
    if (!data.userInfo)
    {
        data.userInfo = RankInfos{};
        data.userInfo->openId = OpenId();
    }
    // Taken before the player's row may be appended, as it is the length the result is trimmed to.
    const std::size_t served = data.rankList.size();
    RankInfos& self = *data.userInfo;
    self.value = std::to_string(selfValue);
    std::vector<RankInfos> rows = data.rankList;
    bool found = false;
    for (RankInfos& row : rows)
        if (row.openId == self.openId)
        {
            row.value = self.value;
            found = true;
        }
    // The appended row starts at the end, which also decides ties: the stable sort below leaves it
    // behind served rows with the same score.
    if (!found)
    {
        RankInfos row;
        row.openId = self.openId;
        row.userName = self.userName;
        row.avatar = self.avatar;
        row.extendField = self.extendField;
        row.value = self.value;
        rows.push_back(row);
    }
    std::vector<std::pair<long long, RankInfos>> scored;
    for (RankInfos& row : rows)
    {
        long long score = 0;
        // One unreadable score fails the whole board, since a row without a number has no place in
        // the order.
        if (!ReadScore(row.value, score))
        {
            return base::Result<RankData>::Failure("RankManager.GetRank: the score \"" + row.value +
                                                   "\" is not a whole number");
        }
        scored.emplace_back(score, std::move(row));
    }
    std::stable_sort(scored.begin(), scored.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    // The rows were moved into the scored list, so the emptied shells are dropped before
    // refilling.
    rows.clear();
    for (auto& [score, row] : scored)
    {
        // The size before the push gives the position: the first row gets 0 + 1 = 1. Equal scores
        // still get different, consecutive ranks.
        row.rank = static_cast<int>(rows.size()) + 1;
        rows.push_back(std::move(row));
    }
    if (rows.size() > served)
        rows.resize(served);
    // The rank of a player outside the trimmed list; the loop replaces it when his row survived
    // the cut.
    self.rank = 10000;
    for (const RankInfos& row : rows)
        if (row.openId == self.openId)
            self.rank = row.rank;
    data.rankList = std::move(rows);
    return base::Result<RankData>::Success(std::move(data));
}

// Shared end of the cached and the fetched path. Because -1 means "as served", a real score of -1
// cannot be ranked.
void RankManager::Answer(const RankData& data, long long selfValue, const RankSuccess& suc, const Fail& fail)
{
    if (selfValue == -1)
    {
        if (suc)
            suc(data);
        return;
    }
    const base::Result<RankData> ranked = ReRank(data, selfValue);
    if (!ranked)
    {
        Debug::LogSDK(ranked.error);
        if (fail)
            fail(ranked.error);
        return;
    }
    if (suc)
        suc(*ranked.value);
}

void RankManager::GetRank(int paramId, long long selfValue, RankSuccess suc, Fail fail)
{
    // A cached board is answered before GetRank returns, with no request and no loading screen.
    // Entries do not expire; ClearCache is what forces a new fetch.
    if (const auto it = _cacheData.find(paramId); it != _cacheData.end())
        return Answer(it->second, selfValue, suc, fail);
    Loading(true);
    std::weak_ptr<bool> living = alive;
    HttpManager::Instance().Get1(
        BoardPath(paramId, OpenId()),
        [this, living, paramId, selfValue, suc, fail](const std::string& text) {
            Loading(false);
            RankResponseData answer;
            if (const auto read = DataStruct::ParseRecord(text, answer); !read)
            {
                Debug::LogSDK("RankManager.GetRank.error " + read.error);
                // Here fail receives the raw answer text, while the parse error goes to the log.
                if (fail)
                    fail(text);
                return;
            }
            if (answer.code != 200 || !answer.data)
            {
                if (fail)
                    fail(text);
                return;
            }
            // The board is stored as served, so a later call with another score starts from the
            // server's rows. Failed answers return earlier and are never cached.
            if (living.lock() && *living.lock())
                _cacheData[paramId] = *answer.data;
            Answer(*answer.data, selfValue, suc, fail);
        },
        [fail](const std::string& text) {
            Loading(false);
            if (fail)
                fail(text);
        },
        Headers());
}

// Fetches the per-province totals and fills in the two sort fields before handing them over; the
// sorted variants depend on those fields.
void RankManager::GetProvinceRank(int paramId, ProvinceSuccess suc, Fail fail)
{
    Loading(true);
    HttpManager::Instance().Get1(
        BoardPath(paramId, OpenId()),
        [suc, fail](const std::string& text) {
            Loading(false);
            ProvinceRankResponse answer;
            if (const auto read = DataStruct::ParseRecord(text, answer); !read)
            {
                if (fail)
                    fail(read.error);
                return;
            }
            if (answer.code != 200 || !answer.data)
            {
                if (fail)
                    fail(text);
                return;
            }
            for (auto& [name, province] : *answer.data)
            {
                // The ranking figure is the real amount plus the virtual one: a count of 120 with
                // a virtual count of 30 sorts as 150.
                province.sortCount = province.count + province.virtualCount;
                province.sortSum = province.sum + province.virtualSum;
            }
            if (suc)
                suc(*answer.data);
        },
        [fail](const std::string& text) {
            Loading(false);
            if (fail)
                fail(text);
        },
        Headers());
}

void RankManager::SortedProvinces(int paramId, bool bySum, ProvinceSuccess suc, Fail fail)
{
    GetProvinceRank(
        paramId,
        [bySum, suc](const ProvinceRanks& served) {
            // The served data arrives const, so a copy is sorted, highest first; provinces with
            // equal figures keep their served order.
            ProvinceRanks sorted = served;
            std::stable_sort(sorted.begin(), sorted.end(), [bySum](const auto& a, const auto& b) {
                return bySum ? a.second.sortSum > b.second.sortSum : a.second.sortCount > b.second.sortCount;
            });
            if (suc)
                suc(sorted);
        },
        std::move(fail));
}

void RankManager::GetProvinceRankSortSum(int paramId, ProvinceSuccess suc, Fail fail)
{
    SortedProvinces(paramId, true, std::move(suc), std::move(fail));
}

void RankManager::GetProvinceRankSortCount(int paramId, ProvinceSuccess suc, Fail fail)
{
    SortedProvinces(paramId, false, std::move(suc), std::move(fail));
}

// Asks the server for the location by IP and splits its text. "[A,B,C]" loses its brackets and
// becomes the parts A, B and C. Spaces are not trimmed, so "[A, B, C]" would give " B" as the
// second part.
void RankManager::GetLocation(PartsSuccess suc, Fail fail)
{
    HttpManager::Instance().Get1(
        "mini/archives/getProvinceByIp",
        [suc, fail](const std::string& text) {
            GetProvinceResponseData answer;
            if (const auto read = DataStruct::ParseRecord(text, answer); !read)
            {
                if (fail)
                    fail(read.error);
                return;
            }
            // The player's province and city are his; the line says only whether they came.
            Debug::Log("GetLocation.data = " +
                       std::string(answer.data.value_or("").empty() ? "" : KorvelFramework::Utility::LogRedaction::MASK));
            if (answer.code != 200 || !answer.data)
            {
                if (fail)
                    fail(text);
                return;
            }
            std::string data = *answer.data;
            std::erase(data, '[');
            std::erase(data, ']');
            std::vector<std::string> parts;
            std::size_t start = 0;
            for (std::size_t comma; (comma = data.find(',', start)) != std::string::npos; start = comma + 1)
                parts.push_back(data.substr(start, comma - start));
            // The text after the last comma has no comma to end it, so it is added here. Empty
            // data therefore yields one empty part and fails the check below.
            parts.push_back(data.substr(start));
            if (parts.size() < 3)
            {
                if (fail)
                    fail("GetLocation: the location \"" + data + "\" has fewer than three parts");
                return;
            }
            if (suc)
                suc(parts);
        },
        [fail](const std::string& text) {
            if (fail)
                fail(text);
        },
        Headers());
}

// Answers from the preferences when a province is saved there and `real` is false; otherwise it
// asks the server and saves the result.
void RankManager::GetProvince(TextSuccess suc, Fail fail, bool real)
{
    _province = KV::Storager().GetString(PROVINCE_KEY, "");
    if (!real && !_province.empty())
    {
        if (suc)
            suc(_province);
        return;
    }
    std::weak_ptr<bool> living = alive;
    GetLocation(
        [this, living, suc](const std::vector<std::string>& parts) {
            // The guard covers just the saving; suc gets the province even after Shutdown.
            if (living.lock() && *living.lock())
                SetProvince(parts[1]);
            if (suc)
                suc(parts[1]);
        },
        std::move(fail));
}

// Asks the server on each call, whatever the flag says, and saves the city it receives.
void RankManager::GetCity(TextSuccess suc, Fail fail, bool)
{
    std::weak_ptr<bool> living = alive;
    GetLocation(
        [this, living, suc](const std::vector<std::string>& parts) {
            if (living.lock() && *living.lock())
                SetCity(parts[2]);
            if (suc)
                suc(parts[2]);
        },
        std::move(fail));
}

// Updates memory and preferences together, so SetRankWithUserInfo sees the same city now and after
// a restart. An empty city counts as unknown there.
void RankManager::SetCity(const std::string& city)
{
    _city = city;
    KV::Storager().SetString(CITY_KEY, city);
}

void RankManager::SetProvince(const std::string& province)
{
    _province = province;
    KV::Storager().SetString(PROVINCE_KEY, province);
}

} // namespace KorvelSDK

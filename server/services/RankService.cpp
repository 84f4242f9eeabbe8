/*
 * Stores players' scores under rank keys and reads them back as leaderboards. A save decodes a
 * batch of scores, checks all of it and writes one row per key and player, with the profile texts
 * copied into each row. A read finds the board in the seed by its id; the board's key selects the
 * rows, its size limits the list, and a flag chooses between ranking players and ranking
 * provinces. Both rankings are computed by the query at each read, so no rank is stored.
 */
#include "server/services/RankService.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "base/JsonText.h"
#include "base/codec/Base64.h"
#include "server/http/Envelope.h"
#include "server/http/Input.h"
#include "sdk/core/records/RankRecords.h"
#include "sdk/core/records/RecordJson.h"
#include "sdk/core/records/SaveRankArchiveForm.h"

namespace korvel::server
{
namespace
{
using KorvelSDK::DataStruct::FormText;
using KorvelSDK::DataStruct::SaveRankArchiveForm;

// One checked entry of a save: key is a plain identifier and value lies within the score limits.
struct Score
{
    std::string key;
    std::int64_t value = 0;
};

/// The {key: score} object of "rankContents"; a score is a whole number or its decimal text.
std::optional<std::vector<Score>> ReadScores(const FormText& contents, std::string& error)
{
    // Decoding goes from Base64 to bytes to JSON, and each stage sets its own error. One bad entry
    // refuses the whole batch, so a partly valid save writes nothing.
    std::vector<std::uint8_t> bytes;
    if (contents.kind != FormText::Text || !KorvelFramework::Utility::Base64::TryDecode(contents.text, bytes))
    {
        error = "rankContents is missing or not Base64";
        return std::nullopt;
    }
    KorvelSDK::DataStruct::RecordDictionary<FormText> object;
    // An empty object is refused too, so a save that gets through writes at least one row.
    if (!KorvelSDK::DataStruct::ReadDictionary(base::JsonText::ParseOrDiscarded(std::string(bytes.begin(), bytes.end())),
                                               object) ||
        object.empty())
    {
        error = "rankContents is not a JSON object of scores";
        return std::nullopt;
    }
    std::vector<Score> scores;
    for (const auto& [key, value] : object)
    {
        std::optional<std::int64_t> number = value.Is(true) ? Input::Integer(value.text) : std::nullopt;
        // A whole number past 64 bits is a score, only far out of range.
        if (!number && value.kind == FormText::Number)
            number = RankService::MAX_SCORE + 1;
        if (!number || !Input::IsIdentifier(key))
        {
            error = "rankContents." + key + " is not a whole-number score under a plain key";
            return std::nullopt;
        }
        // Both limits themselves are accepted.
        if (*number < -RankService::MAX_SCORE || *number > RankService::MAX_SCORE)
        {
            error = "rankContents." + key + " is outside -10^12 to 10^12";
            return std::nullopt;
        }
        scores.push_back({key, *number});
    }
    return scores;
}

// Absent and null both give an empty string; nullopt is kept for a refusal, so the caller can tell
// them apart. The limit counts bytes, not characters: 200 characters of three bytes each make 600
// and are refused.
std::optional<std::string> Optional(const FormText& member, const char* name, std::string& error)
{
    if (member.kind == FormText::Absent || member.kind == FormText::Null)
        return std::string();
    if (member.kind != FormText::Text || member.text.size() > RankService::MAX_TEXT)
    {
        error = std::string(name) + " is not a string of at most 512 bytes";
        return std::nullopt;
    }
    return member.text;
}

/// A province's summed scores, held to the range of a 64-bit integer.
std::int64_t Sum(const std::string& text)
{
    // The total is a floating-point sum, so it is read as a double and clamped before the cast.
    // Converting a double outside the 64-bit range is undefined, and the limit sits just below
    // 2^63, about 9.223e18.
    const double sum = std::strtod(text.c_str(), nullptr);
    constexpr double LIMIT = 9.2e18;
    return static_cast<std::int64_t>(std::clamp(sum, -LIMIT, LIMIT));
}

// The indexes follow the column list in Players: player, value, user_name, avatar, extend_field,
// city, province. Change both together. A NULL column becomes an empty string.
KorvelSDK::RankInfos Row(const SqlRow& row, int rank)
{
    KorvelSDK::RankInfos info;
    info.value = row[1].value_or("");
    info.openId = row[0].value_or("");
    info.userName = row[2].value_or("");
    info.avatar = row[3].value_or("");
    info.extendField = row[4].value_or("");
    info.rank = rank;
    info.city = row[5].value_or("");
    info.province = row[6].value_or("");
    return info;
}
} // namespace

void RankService::Register(Router& router)
{
    router.Add("POST", "/mini/archives/saveRankArchive", [this](const Call& call) { return Save(call); });
    router.Add("GET", "/mini/archives/getRankArchive", [this](const Call& call) { return Get(call); });
    router.Add("GET", "/mini/archives/getProvinceByIp", [this](const Call& call) { return Province(call); });
}

Reply RankService::Save(const Call& call)
{
    std::string error;
    const base::Result<std::string> caller = Input::Player(call);
    if (!caller)
        return Envelope::BadRequest(caller.error);
    const std::string& player = *caller.value;
    SaveRankArchiveForm form;
    if (const base::Result<> read = Input::ReadForm(call.body, form); !read)
        return Envelope::BadRequest(read.error);
    // The readers share one error string and write to it only on failure. All of them run before
    // the test, so with several bad fields the last one's message is sent: a bad rankContents with
    // an overlong city reports the city.
    const auto scores = ReadScores(form.rankContents, error);
    const auto extend = Optional(form.extendField, "extendField", error);
    const auto name = Optional(form.userName, "userName", error);
    const auto avatar = Optional(form.avatar, "avatar", error);
    const auto city = Optional(form.city, "city", error);
    const auto province = Optional(form.province, "province", error);
    if (!scores || !extend || !name || !avatar || !city || !province)
        return Envelope::BadRequest(error);
    const std::int64_t now = ServiceContext::NowMs();
    const base::Result<> stored = context.storage.Transact([&](StorageSession& session) {
        // The newest save wins even when it is lower: 50 followed by 30 leaves 30. Profile texts
        // are replaced as well, so a field left out of the form clears the stored one. All keys
        // share one transaction and one timestamp.
        for (const Score& score : *scores)
            session.Exec("INSERT INTO rank_scores (rank_key, player, value, user_name, avatar, extend_field, city, "
                         "province, updated_ms) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT (rank_key, player) DO "
                         "UPDATE SET value = excluded.value, user_name = excluded.user_name, avatar = excluded.avatar, "
                         "extend_field = excluded.extend_field, city = excluded.city, province = excluded.province, "
                         "updated_ms = excluded.updated_ms",
                         {score.key, player, score.value, *name, *avatar, *extend, *city, *province, now});
    });
    if (!stored)
        return Envelope::StorageFailed(stored.error);
    return Envelope::Ok();
}

Reply RankService::Get(const Call& call)
{
    const base::Result<std::int64_t> paramId = Input::QueryInteger(call, "paramId");
    if (!paramId)
        return Envelope::BadRequest(paramId.error);
    // An openId in the query takes precedence, which lets a caller ask for another player's entry;
    // otherwise the calling player is used. Either must pass the same identifier test, even for a
    // province board, which does not use it.
    std::string player = call.Query("openId");
    if (player.empty())
        player = Input::Player(call).value.value_or("");
    if (!Input::IsIdentifier(player))
        return Envelope::BadRequest("openId is missing or malformed");
    // The board is copied, so it stays valid after the temporary seed handle is gone.
    const SeedLeaderboard board = context.seed.Current()->Leaderboard(*paramId.value);
    return board.provinces ? Provinces(board) : Players(player, board);
}

// Builds the top list and the requested player's own entry, which is filled in even when that
// player is too low for the list.
Reply RankService::Players(const std::string& player, const SeedLeaderboard& board)
{
    std::vector<SqlRow> top;
    std::vector<SqlRow> own;
    std::int64_t ahead = 0;
    const base::Result<> stored = context.storage.Read([&](StorageSession& session) {
        const std::string columns = "SELECT player, value, user_name, avatar, extend_field, city, province FROM rank_scores ";
        // Equal scores are ordered by the earlier update, then by player id, so the order is fixed
        // and the limit cuts at a definite row.
        top = session.Query(columns + "WHERE rank_key = ? ORDER BY value DESC, updated_ms ASC, player ASC LIMIT ?",
                            {board.key, static_cast<std::int64_t>(board.size)});
        own = session.Query(columns + "WHERE rank_key = ? AND player = ?", {board.key, player});
        if (!own.empty())
        {
            // The own rank is the number of strictly higher scores plus one. Among 90, 80 and 80,
            // either 80 has one score ahead and gets rank 2.
            const auto count = session.Query("SELECT COUNT(*) FROM rank_scores WHERE rank_key = ? AND value > ?",
                                             {board.key, std::stoll(own[0][1].value_or("0"))});
            ahead = std::stoll(count[0][0].value_or("0"));
        }
    });
    if (!stored)
        return Envelope::StorageFailed(stored.error);
    KorvelSDK::RankData data;
    // A player without a score on this board gets an entry with the id, empty texts and rank 0,
    // which no scored player has.
    data.userInfo = own.empty() ? Row(SqlRow{player, "", "", "", "", "", ""}, 0) : Row(own[0], static_cast<int>(ahead + 1));
    // List ranks are positions in the sorted result, counted from 1.
    for (std::size_t i = 0; i < top.size(); ++i)
        data.rankList.push_back(Row(top[i], static_cast<int>(i + 1)));
    return Envelope::Ok(KorvelSDK::DataStruct::WriteRecord(data));
}

// Groups the board's rows by province and ranks the groups by total score. Rows saved without a
// province are left out, and since a player has one row per key, the count is a number of players.
Reply RankService::Provinces(const SeedLeaderboard& board)
{
    std::vector<SqlRow> rows;
    const base::Result<> stored = context.storage.Read([&](StorageSession& session) {
        // Summed as real numbers: however many players a province holds, the sum cannot overflow.
        rows = session.Query("SELECT province, COUNT(*), SUM(CAST(value AS DOUBLE PRECISION)) AS total FROM rank_scores "
                             "WHERE rank_key = ? AND province <> '' GROUP BY province ORDER BY total DESC, province ASC "
                             "LIMIT ?",
                             {board.key, static_cast<std::int64_t>(board.size)});
    });
    if (!stored)
        return Envelope::StorageFailed(stored.error);
    KorvelSDK::ProvinceRanks data;
    for (const SqlRow& row : rows)
    {
        KorvelSDK::ProvinceRankData entry;
        entry.count = std::stoll(row[1].value_or("0"));
        entry.sum = Sum(row[2].value_or("0"));
        // The sort fields repeat the count and the sum.
        entry.sortCount = entry.count;
        entry.sortSum = entry.sum;
        // Appending keeps the query's order, highest total first, with the province name as the
        // key.
        data.emplace_back(row[0].value_or(""), std::move(entry));
    }
    return Envelope::Ok(KorvelSDK::DataStruct::WriteDictionary(data));
}

// Answers the location set in the seed; the call is not looked at, so callers get the same answer
// wherever they are.
Reply RankService::Province(const Call&)
{
    return Envelope::Ok(context.seed.Current()->location);
}

} // namespace korvel::server

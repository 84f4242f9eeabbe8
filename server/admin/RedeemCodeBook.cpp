/*
 * Creates, spends and lists the redeem codes kept in console_redeem_codes. The allowance on a
 * code's row is never counted down; Redeem compares it with the number of rows the code has in
 * redemptions, which List also reads to show who used what. Each method does its SQL in a single
 * transaction and builds its answer from what that left in local variables. A refused request
 * travels as a successful result holding a message, so callers must tell it apart from a storage
 * failure.
 */
#include "server/admin/RedeemCodeBook.h"

#include <map>

#include "server/http/Input.h"

namespace korvel::server
{
namespace
{
using Json = nlohmann::ordered_json;

// NULL reads as 0, while text that is not a number makes stoll throw.
std::int64_t Number(const std::optional<std::string>& column)
{
    return column ? std::stoll(*column) : 0;
}

// Relies on the column order code, goods_name, goods_num, uses_allowed, which the queries in
// Redeem and List share. Both counts fit an int because Create stores at most 1000000.
SeedRedeemCode FromRow(const SqlRow& row)
{
    SeedRedeemCode code;
    code.redeemCode = row[0].value_or("");
    code.type = 1;
    code.actionName = row[1].value_or("");
    code.goodsName = row[1].value_or("");
    code.goodsNum = static_cast<int>(Number(row[2]));
    code.pNum = static_cast<int>(Number(row[3]));
    return code;
}

/// A whole number member from 1 to RedeemCodeBook::MAX_COUNT, or nothing.
std::optional<std::int64_t> Count(const KorvelSDK::DataStruct::FormText& member)
{
    // The member must be a JSON number, so the text "5" is refused, as are 0 and 1000001.
    const std::optional<std::int64_t> value =
        member.kind == KorvelSDK::DataStruct::FormText::Number ? Input::Integer(member.text) : std::nullopt;
    return value && *value >= 1 && *value <= RedeemCodeBook::MAX_COUNT ? value : std::nullopt;
}

bool PlainName(const std::string& name)
{
    if (name.empty() || name.size() > RedeemCodeBook::MAX_GOODS_NAME)
        return false;
    // Without the cast, bytes of multi-byte UTF-8 characters could be negative where char is
    // signed and pass for control characters.
    for (const char c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return false;
    try
    {
        Json(name).dump(); // throws on a name that is not UTF-8
        return true;
    }
    catch (const Json::exception&)
    {
        return false;
    }
}
} // namespace

base::Result<std::string> RedeemCodeBook::Create(const ConsoleRedeemCodeForm& form)
{
    const std::optional<std::string> code = Input::String(form.code, "code").value;
    const std::optional<std::string> goods = Input::String(form.goodsName, "goodsName").value;
    const auto count = Count(form.goodsNum);
    const auto uses = Count(form.usesAllowed);
    if (!code || code->size() < 6 || code->size() > 32 || !Input::IsIdentifier(*code))
        return base::Result<std::string>::Success("code must have 6 to 32 characters without blanks");
    if (!goods || !PlainName(*goods))
        return base::Result<std::string>::Success("goodsName must be 1 to 64 characters of text");
    if (!count || !uses)
        return base::Result<std::string>::Success("goodsNum and usesAllowed must be whole numbers from 1 to 1000000");
    if (context.seed.Current()->FindCode(*code))
        return base::Result<std::string>::Success("the seed already has code " + *code);
    std::int64_t inserted = 0;
    const base::Result<> stored = context.storage.Transact([&](StorageSession& session) {
        // The database settles a duplicate: when two requests create the same code at once, one
        // inserts a row and the other gets 0, which becomes the "exists already" message.
        inserted = session.Exec("INSERT INTO console_redeem_codes (code, goods_name, goods_num, uses_allowed, created_ms) "
                                "VALUES (?, ?, ?, ?, ?) ON CONFLICT (code) DO NOTHING",
                                {*code, *goods, *count, *uses, ServiceContext::NowMs()});
    });
    if (!stored)
        return base::Result<std::string>::Failure(stored.error);
    return base::Result<std::string>::Success(inserted == 1 ? "" : "code " + *code + " exists already");
}

base::Result<std::optional<RedeemCodeBook::Outcome>> RedeemCodeBook::Redeem(const std::string& code,
                                                                            const std::string& player)
{
    // Stays empty when the UPDATE below matches no row, which tells the caller that the code is
    // not in this book.
    std::optional<Outcome> outcome;
    const base::Result<> stored = context.storage.Transact([&](StorageSession& session) {
        // Touching the code's row first holds its lock (PostgreSQL) until the commit, so the count of
        // uses below is never read by two deciding transactions at once; SQLite writes one at a time anyway.
        if (session.Exec("UPDATE console_redeem_codes SET uses_allowed = uses_allowed WHERE code = ?", {code}) == 0)
            return;
        const auto rows = session.Query("SELECT code, goods_name, goods_num, uses_allowed FROM console_redeem_codes "
                                        "WHERE code = ?",
                                        {code});
        // The row must exist here, since the UPDATE has just matched it in this transaction. The
        // use counts as the first until the insert says otherwise.
        outcome = Outcome{FromRow(rows.at(0)), Use::First};
        // Checks the allowance and records the use in one statement. With 3 uses allowed and 2
        // recorded, 2 < 3 adds the row; with 3 recorded nothing is added, nor when this player
        // already has a row for the code.
        const std::int64_t inserted =
            session.Exec("INSERT INTO redemptions (code, player, redeemed_ms) SELECT ?, ?, ? WHERE "
                         "(SELECT COUNT(*) FROM redemptions WHERE code = ?) < ? ON CONFLICT (code, player) DO NOTHING",
                         {code, player, ServiceContext::NowMs(), code, static_cast<std::int64_t>(outcome->code.pNum)});
        // No row added has two possible causes, and the player's own row tells them apart. A
        // player who used the code earlier gets Again even when it is used up by now.
        if (inserted == 0)
            outcome->use = session.Query("SELECT 1 FROM redemptions WHERE code = ? AND player = ?", {code, player}).empty()
                               ? Use::UsedUp
                               : Use::Again;
    });
    if (!stored)
        return base::Result<std::optional<Outcome>>::Failure(stored.error);
    return base::Result<std::optional<Outcome>>::Success(outcome);
}

base::Result<std::vector<ConsoleRedeemCode>> RedeemCodeBook::List()
{
    std::vector<SqlRow> stored;
    std::map<std::string, std::vector<ConsoleRedeemUse>> uses;
    const base::Result<> read = context.storage.Transact([&](StorageSession& session) {
        stored = session.Query("SELECT code, goods_name, goods_num, uses_allowed FROM console_redeem_codes "
                               "ORDER BY created_ms DESC, code ASC");
        // The limit covers the newest 5000 uses of all codes together, so older ones are absent
        // from the list. Rows arrive newest first, and each code's uses keep that order.
        for (const SqlRow& row : session.Query("SELECT code, player, redeemed_ms FROM redemptions "
                                               "ORDER BY redeemed_ms DESC LIMIT 5000"))
            uses[row[0].value_or("")].push_back({row[1].value_or(""), Number(row[2])});
    });
    if (!read)
        return base::Result<std::vector<ConsoleRedeemCode>>::Failure(read.error);
    std::vector<ConsoleRedeemCode> codes;
    // Joins a code with its uses; a code nobody used gets an empty list. Seed codes are passed no
    // allowance, stored ones the value of their column.
    const auto add = [&](const SeedRedeemCode& code, const char* source, std::optional<std::int64_t> allowed) {
        const auto used = uses.find(code.redeemCode);
        codes.push_back({code.redeemCode, source, code.goodsName, code.goodsNum, allowed, code.expireEnd,
                         used == uses.end() ? std::vector<ConsoleRedeemUse>() : used->second});
    };
    for (const SeedRedeemCode& code : context.seed.Current()->redeemCodes)
        add(code, "seed", std::nullopt);
    for (const SqlRow& row : stored)
        add(FromRow(row), "console", Number(row[3]));
    return base::Result<std::vector<ConsoleRedeemCode>>::Success(std::move(codes));
}

} // namespace korvel::server

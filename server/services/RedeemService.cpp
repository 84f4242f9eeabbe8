#include "server/services/RedeemService.h"

#include <ctime>

#include "server/admin/RedeemCodeBook.h"
#include "server/http/Envelope.h"
#include "server/http/Input.h"
#include "sdk/core/records/RecordJson.h"

namespace korvel::server
{
namespace
{
nlohmann::ordered_json CodeJson(SeedRedeemCode code, int redeemStatus)
{
    code.redeemStatus = redeemStatus;
    return KorvelSDK::DataStruct::WriteRecord(code);
}
} // namespace

void RedeemService::Register(Router& router)
{
    router.Add("GET", "/kv/redeem/updateStatus", [this](const Call& call) { return Redeem(call); });
}

std::string RedeemService::NowText()
{
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &utc);
    return text;
}

bool RedeemService::CountUse(StorageSession& session, const std::string& code, std::int64_t pNum)
{
    if (pNum <= 0)
        return true;
    // One conditional statement on the code's row: concurrent first uses, also from other server
    // processes, wait on that row's lock, so no more than pNum players ever get through.
    return !session
                .Query("INSERT INTO redeem_counts (code, used) VALUES (?, 1) ON CONFLICT (code) DO UPDATE SET used = "
                       "redeem_counts.used + 1 WHERE redeem_counts.used < ? RETURNING used",
                       {code, pNum})
                .empty();
}

Reply RedeemService::Redeem(const Call& call)
{
    const std::string code = call.Query("code");
    if (code.size() < 6 || code.size() > 32 || !Input::IsIdentifier(code))
        return Envelope::BadRequest("code must have 6 to 32 characters");
    std::string player = call.Query("openId");
    if (player.empty())
        player = call.Query("uuid");
    if (player.empty())
        player = Input::Player(call).value.value_or("");
    if (!Input::IsIdentifier(player))
        return Envelope::BadRequest("openId and uuid are missing or malformed");

    const auto seed = context.seed.Current();
    const SeedRedeemCode* found = seed->FindCode(code);
    if (!found)
        return RedeemMadeInConsole(code, player);
    if (!found->expireEnd.empty() && NowText() > found->expireEnd)
        return Envelope::Refuse(EnvelopeCode::Gone, "redeem code expired");
    const std::int64_t now = ServiceContext::NowMs();
    bool first = false;
    bool usedUp = false;
    const base::Result<> stored = context.storage.Transact([&](StorageSession& session) {
        // The same request again soon after the first (its answer was lost on the way) gets the first
        // answer, so the player keeps the reward he was granted; the first use's time is in storage,
        // so any server on the database answers alike.
        const auto repeatOfFirst = [&] {
            const auto rows = session.Query("SELECT redeemed_ms FROM redemptions WHERE code = ? AND player = ?",
                                            {code, player});
            const std::int64_t redeemed = rows.empty() || !rows[0][0] ? 0 : std::stoll(*rows[0][0]);
            return now - redeemed < REPEAT_WINDOW_MS;
        };
        if (!session.Query("SELECT 1 FROM redemptions WHERE code = ? AND player = ?", {code, player}).empty())
        {
            first = repeatOfFirst();
            return;
        }
        usedUp = !CountUse(session, code, found->pNum);
        if (usedUp)
            return;
        first = session.Exec("INSERT INTO redemptions (code, player, redeemed_ms) VALUES (?, ?, ?) "
                             "ON CONFLICT (code, player) DO NOTHING",
                             {code, player, now}) == 1;
        if (first)
            return;
        // The same player's other request came first: this use was not a new player's.
        session.Exec("UPDATE redeem_counts SET used = used - 1 WHERE code = ?", {code});
        first = repeatOfFirst();
    });
    if (!stored)
        return Envelope::StorageFailed(stored.error);
    if (usedUp)
        return Envelope::Refuse(EnvelopeCode::Gone, "redeem code used up");
    return Envelope::Ok(CodeJson(*found, first ? 0 : 1));
}

Reply RedeemService::RedeemMadeInConsole(const std::string& code, const std::string& player)
{
    const base::Result<std::optional<RedeemCodeBook::Outcome>> redeemed = RedeemCodeBook(context).Redeem(code, player);
    if (!redeemed)
        return Envelope::StorageFailed(redeemed.error);
    const std::optional<RedeemCodeBook::Outcome>& outcome = *redeemed.value;
    if (!outcome)
        return Envelope::Refuse(EnvelopeCode::NotFound, "unknown redeem code");
    if (outcome->use == RedeemCodeBook::Use::UsedUp)
        return Envelope::Refuse(EnvelopeCode::Gone, "redeem code used up");
    return Envelope::Ok(CodeJson(outcome->code, outcome->use == RedeemCodeBook::Use::First ? 0 : 1));
}

} // namespace korvel::server

/*
 * Defines the buttons of three developer panels: leaderboards, subscription messages and code
 * redeeming. Each builder returns a DevPanelDef whose calls pair an id and a label with a lambda
 * that receives a DevReply. The lambda starts a request on an online manager and hands copies of
 * the reply to the callbacks, so the answer can come after the lambda has returned. The
 * subscription calls reply at once instead, since no callback brings their outcome back.
 * BuildDevPanelCatalog collects the three definitions.
 */
#include <memory>

#include "devtools/DevPanels.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/InputField.h"
#include "sdk/online/CDKeyManager.h"
#include "sdk/online/RankManager.h"
#include "sdk/core/records/RankRecords.h"
#include "sdk/online/SubscribeManager.h"

namespace KorvelDevTools
{
namespace
{
using namespace KorvelSDK;

constexpr const char* OK = "ok";
constexpr const char* FAILURE = "failure";
constexpr const char* NO_CALLBACK = "no callback (by design)";
// The local server's leaderboard of levels, by players.
constexpr int RANK_PARAM = 1;
constexpr const char* RANK_KEY = "level";

// The row count comes first, then a line per row: rank 1, user Ann, value 7, province X reads "#1
// Ann 7 (X)". An empty list gives "0 rows".
std::string RankRows(const RankData& data)
{
    std::string rows = std::to_string(data.rankList.size()) + " rows";
    for (const RankInfos& row : data.rankList)
        rows += "\n#" + std::to_string(row.rank) + " " + row.userName + " " + row.value + " (" + row.province + ")";
    return rows;
}

// The switch has no default, so a compiler that checks enum switches can point out a newly added
// error; a value outside the enum ends at "unknown".
std::string RedeemError(KVCdkeyError error)
{
    switch (error)
    {
    case KVCdkeyError::codeErr: return "codeErr: no such code";
    case KVCdkeyError::reqErr: return "reqErr: the request failed";
    case KVCdkeyError::hasUsed: return "hasUsed: the code was used";
    }
    return "unknown";
}

// `code` is a function, not a string, because the catalogue is built before anything is typed: it
// runs at each press.
DevCall Redeem(const char* id, const char* label, std::function<std::string()> code)
{
    return {id, label, [code](DevReply reply) {
                const std::string typed = code();
                // An empty code is answered here, and no request is sent.
                if (typed.empty())
                    return reply(FAILURE, "no code typed");
                CDKeyManager::GetInstance().ReqCdkey(
                    typed,
                    [reply](const RedeemCodeData& data) {
                        reply(OK, data.actionName + ": " + std::to_string(data.goodsNum) + " x " + data.goodsName);
                    },
                    [reply](KVCdkeyError error) { reply(FAILURE, RedeemError(error)); });
            }};
}
} // namespace

DevPanelDef LeaderboardsPanel()
{
    DevPanelDef panel{"Leaderboards", "Leaderboards", {}, {}};
    // Makes the success and failure callbacks the two store calls share; each press unpacks its
    // own pair around its own reply.
    const auto done = [](DevReply reply) {
        return std::make_pair([reply] { reply(OK, "stored"); }, [reply](const std::string& text) { reply(FAILURE, text); });
    };
    panel.calls = {
        {"Store", "Store score", [done](DevReply reply) {
             auto [suc, fail] = done(reply);
             RankManager::GetInstance().SetRank(RANK_KEY, 7, suc, fail);
         }},
        {"StoreUser", "Store with user", [done](DevReply reply) {
             auto [suc, fail] = done(reply);
             RankManager::GetInstance().SetRankWithUserInfo(RANK_KEY, 8, suc, fail);
         }},
        {"Read", "Read leaderboard", [](DevReply reply) {
             // Cleared before the read, so that rows cached by an earlier read do not hide a score
             // stored since.
             RankManager::GetInstance().ClearCache(RANK_PARAM);
             RankManager::GetInstance().GetRank(
                 RANK_PARAM, 8, [reply](const RankData& data) { reply(OK, RankRows(data)); },
                 [reply](const std::string& text) { reply(FAILURE, text); });
         }},
        {"Provinces", "Province list", [](DevReply reply) {
             RankManager::GetInstance().GetProvinceRank(
                 RANK_PARAM + 1, [reply](const ProvinceRanks& ranks) { reply(OK, std::to_string(ranks.size()) + " provinces"); },
                 [reply](const std::string& text) { reply(FAILURE, text); });
         }},
        {"Location", "IP location", [](DevReply reply) {
             RankManager::GetInstance().GetLocation(
                 [reply](const std::vector<std::string>& parts) {
                     // The separator goes in only once there is text before it: "A", "B" gives "A
                     // / B", and an empty first part leaves no leading slash.
                     std::string text;
                     for (const std::string& part : parts)
                         text += (text.empty() ? "" : " / ") + part;
                     reply(OK, text);
                 },
                 [reply](const std::string& text) { reply(FAILURE, text); });
         }},
    };
    return panel;
}

DevPanelDef SubscribePanel()
{
    // The template id is issued by the mini-game platform; none is configured for a desktop run, so
    // the server is asked with an empty one and its answer shows in the pane.
    static const std::string RECOVER_POWER;
    DevPanelDef panel{"Subscribe", "Subscribe", {}, {}};
    panel.calls = {
        {"Cancel", "Cancel", [](DevReply reply) {
             SubscribeManager::Instance().Cancel(RECOVER_POWER);
             reply(NO_CALLBACK, "cancel sent; the answer is logged");
         }},
        {"Send", "Send", [](DevReply reply) {
             const std::vector<std::pair<std::string, std::string>> flat = {
                 {"character_string1", "15/15"}, {"thing2", "您的现在体力已满，快上线战斗吧。"}};
             SubscribeManager::Instance().Send(RECOVER_POWER, flat, 5);
             // Says that the call was made, not that the push arrived.
             reply(NO_CALLBACK, "push sent; the answer is logged");
         }},
        {"HasVersion", "Has version", [](DevReply reply) {
             SubscribeManager::Instance().HasVersionUpdate({}, {});
             reply(NO_CALLBACK, "HasVersionUpdate calls neither callback here");
         }},
        {"Request", "Request", [](DevReply reply) {
             SubscribeManager::Instance().RequestSubscribeMessage({RECOVER_POWER}, {}, {});
             reply(NO_CALLBACK, "RequestSubscribeMessage calls neither callback here");
         }},
        {"Version", "Version", [](DevReply reply) {
             SubscribeManager::Instance().RequestVersionUpdate({}, {});
             reply(NO_CALLBACK, "RequestVersionUpdate calls neither callback here");
         }},
    };
    return panel;
}

DevPanelDef RedeemPanel()
{
    // The code typed into the panel's field; the last one sent can be sent again (a code pays once).
    auto last = std::make_shared<std::string>();
    // Looks the field up at each press, as the dialog may have been closed and opened again. The
    // path depends on DevPanel naming its object "Dev" + id and the field "Code"; if either
    // changes, the code reads as empty.
    const auto typed = [last] {
        engine::SceneObject* field = engine::SceneObject::Find("DialogCanvas/DevRedeem/Buttons/Code");
        const engine::InputField* input = field != nullptr ? field->GetComponent<engine::InputField>() : nullptr;
        *last = input != nullptr ? input->GetText() : std::string();
        return *last;
    };
    DevPanelDef panel{"Redeem", "Redeem", {}, {}, "Type a code"};
    // `typed` and the second call share `last` through the shared_ptr, which outlives this
    // function. After "ABC" is sent, "Again" resends "ABC" even if the field has changed; pressing
    // "Redeem" with an empty field empties `last` too. The third call leaves it alone.
    panel.calls = {Redeem("Redeem", "Redeem typed code", typed), Redeem("Again", "Same code again", [last] { return *last; }),
                   Redeem("Unknown", "NOSUCHCODE", [] { return std::string("NOSUCHCODE"); })};
    return panel;
}

} // namespace KorvelDevTools

/*
 * Builds the catalogue of developer panels: one function per panel returns its definition, and
 * BuildDevPanelCatalog joins them with those of the online panels and puts a list panel in front
 * that opens each of the others. A call's lambda runs when its button is pressed, works directly
 * on the game's live services and settings, and answers through the DevReply it is given. The
 * reply's first argument is a short outcome word, the second the text for the reader. Calls with a
 * delayed result copy the reply into their callbacks; the others reply before they return.
 */
#include <chrono>
#include <filesystem>

#include "base/Files.h"
#include "devtools/DevInvitePictures.h"
#include "devtools/DevPanels.h"
#include "engine/core/Preferences.h"
#include "engine/render/Texture.h"
#include "framework/core/FrameworkConfig.h"
#include "framework/core/config/ConfigError.h"
#include "framework/core/config/ConfigReader.h"
#include "framework/ui/dialog/DialogManager.h"
#include "framework/ui/language/LanguageManager.h"
#include "sdk/core/IArchivesManager.h"
#include "sdk/core/KV.h"
#include "sdk/core/KVSDKBase.h"
#include "sdk/core/KVSDKManager.h"
#include "sdk/core/SDKConfig.h"
#include "sdk/core/ServerTime.h"
#include "sdk/core/config/KVEditorConfig.h"
#include "sdk/core/records/GameConfig.h"
#include "sdk/core/records/GoodsData.h"
#include "sdk/core/records/InviteDataList.h"
#include "sdk/core/records/LoginData.h"
#include "sdk/core/records/RecordJson.h"
#include "sdk/core/records/UserInfo.h"
#include "sdk/online/ArchivesManager.h"

namespace KorvelDevTools
{
namespace
{
using namespace KorvelSDK;
using KorvelFramework::FrameworkConfig;

// DevOnlinePanels.cpp has its own copies of these three words, so a change of wording has to be
// made in both places.
constexpr const char* OK = "ok";
constexpr const char* FAILURE = "failure";
constexpr const char* NO_CALLBACK = "no callback (by design)";
// The save, read and delete calls all work on this one file in the save root, so a read answers
// with a failure until a save has been made.
constexpr const char* TEST_FILE = "dev_panels_test.txt";
/// A small scrambled table shipped for the Config tables panel (the framework's table format and key).
constexpr const char* SAMPLE_TABLE = "Configs/DevSample";
constexpr const char* TEST_KEY = "dev_panels_test_key";

// Calls that need the platform component answer "refused" while there is none.
bool HaveSdk(const DevReply& reply)
{
    if (KV::SDK() != nullptr)
        return true;
    // The press is answered here, so a caller that gets false must return without replying again.
    reply("refused", "no platform component (the SDK has not started)");
    return false;
}

std::string OnOff(bool on) { return on ? "on" : "off"; }

// A record written to JSON, read back and written again: the difference, if any.
template <class T>
std::string RoundTrip(const char* name, const T& record)
{
    // Compares the two JSON texts rather than the records, so the record types need no comparison
    // operator. An empty result means no difference; otherwise the text starts with the record's
    // name, followed by the read error or by both versions.
    const std::string first = DataStruct::RecordText(record);
    T back{};
    const base::Result<> read = DataStruct::ParseRecord(first, back);
    if (!read)
        return std::string(name) + ": " + read.error;
    const std::string second = DataStruct::RecordText(back);
    return first == second ? std::string() : std::string(name) + ": " + first + " != " + second;
}

// The local server's seed sells it (server/seed.json: 1001 removes ads, 1002 a gem pack, 1003 a skin).
constexpr int PAY_ACTION_ID = 1002;

DevPanelDef SdkPanel()
{
    DevPanelDef panel{"SDK", "SDK", {}, {}};
    panel.calls = {
        {"Banner", "Banner", [](DevReply reply) {
             // A second press hides it again. Shown from here, it is the one banner the panels leave
             // up (the dialogs are laid out above it).
             const bool show = !KVSDKManager::Instance().IsShowBanner();
             // The panels may hide the game's banner while they are open, so they are told about
             // the choice before the banner itself changes.
             if (DevPanels* panels = DevPanels::Existing())
                 panels->KeepBannerShown(show);
             if (show)
                 KVSDKManager::Instance().ShowBanner(KVRect{});
             else
                 KVSDKManager::Instance().HideBanner();
             // The state is read back from the manager, so the answer shows what it reports after
             // the call and not what was asked for.
             reply(NO_CALLBACK, "banner shown: " + OnOff(KVSDKManager::Instance().IsShowBanner()));
         }},
        {"Interstitial", "Interstitial", [](DevReply reply) {
             // A single callback reports both results, so its flag picks the outcome word as well
             // as the text.
             KVSDKManager::Instance().ShowInters([reply](bool shown) { reply(shown ? OK : FAILURE, shown ? "shown" : "not shown"); },
                                                 "dev_panels");
         }},
        {"Reward", "Rewarded video", [](DevReply reply) {
             KVSDKManager::Instance().ShowReward("dev_panels", [reply] { reply(OK, "rewarded"); },
                                                 [reply] { reply(FAILURE, "video failed or was skipped"); });
         }},
        {"Pay", "Payment", [](DevReply reply) {
             // The whole purchase of the seed's consumable: order, payment, delivery report. The
             // panel grants nothing; it shows what the game would grant.
             KVSDKManager::Instance().CallPay(
                 PAY_ACTION_ID,
                 [reply](const DataStruct::GoodsData& goods) {
                     // Runs once the payment has succeeded. The press counts as "ok" only after
                     // the delivery report is accepted too; a failure at this stage starts with
                     // "paid," to set it apart from a payment that never went through.
                     KVSDKManager::Instance().DeliverySuc(
                         goods, [reply](const DataStruct::GoodsData& paid) { reply(OK, "delivered " + DataStruct::RecordText(paid)); },
                         [reply](const std::string& text) { reply(FAILURE, "paid, delivery report failed: " + text); });
                 },
                 [reply](const std::string& text) { reply(FAILURE, text); });
         }},
        {"Replenish", "Replenishment", [](DevReply reply) {
             // Two steps, like the payment: look for goods that are still owed, then report them
             // as handed over. With nothing to replenish, or on an error, the outer failure
             // callback answers.
             KVSDKManager::Instance().CheckReplenishment(
                 [reply](const DataStruct::GoodsData& goods) {
                     // This success callback takes no arguments, so the goods are copied into it
                     // for the answer's text.
                     KVSDKManager::Instance().ReplenishmentSuc(
                         goods, [reply, goods] { reply(OK, "replenished " + DataStruct::RecordText(goods)); },
                         [reply](const std::string& text) { reply(FAILURE, "found, report failed: " + text); });
                 },
                 [reply](const std::string& text) { reply(FAILURE, text); });
         }},
        {"Vibrate", "Vibration", [](DevReply reply) {
             if (!HaveSdk(reply))
                 return;
             // The call returns no result, so the answer adds the vibration switch: with it off, a
             // missing buzz is expected.
             KV::SDK()->VibrateShort();
             reply(NO_CALLBACK, "short vibration; switch " + OnOff(KV::SDK()->IsOpenVibrate()));
         }},
        {"UserInfo", "User info", [](DevReply reply) {
             if (!HaveSdk(reply))
                 return;
             KV::SDK()->GetUserInfo(
                 [reply](const DataStruct::UserInfo& info) {
                     reply(OK, "nickName: " + info.nickName + "\navatarUrl: " + DevPanels::SetOrEmpty(info.avatarUrl));
                 },
                 [reply](int code, const std::string& text) { reply(FAILURE, std::to_string(code) + " " + text); });
         }},
        {"LoginData", "Login data", [](DevReply reply) {
             if (!HaveSdk(reply))
                 return;
             const auto& login = KV::SDK()->GetLoginData();
             // Without a login there is no record to read, and the dereference below depends on
             // this check.
             if (!login)
             {
                 reply(FAILURE, "no login data (offline start)");
                 return;
             }
             // The login record carries identities: only its shape is shown.
             const auto json = DataStruct::WriteRecord(*login);
             // Collects the field names alone, joined as "a, b, c". Keep the values out of this
             // text, since it ends up in the output pane.
             std::string keys;
             for (auto it = json.begin(); it != json.end(); ++it)
                 keys += (keys.empty() ? "" : ", ") + it.key();
             reply(OK, "fields: " + keys + "\ngameConfig: " + (KV::SDK()->GetGameConfig() ? "present" : "absent"));
         }},
        {"ServerTime", "Server time", [](DevReply reply) {
             // Cuts the time down to whole seconds, so 12.9 seconds reads as 12.
             const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                                  KVSDKManager::Instance().Now().time_since_epoch()).count();
             reply(OK, "unix seconds: " + std::to_string(now));
         }},
        {"RemovedAds", "Removed ads", [](DevReply reply) {
             reply(OK, "removed ads: " + OnOff(KVSDKManager::Instance().IsRemoveAd()));
         }},
    };
    return panel;
}

DevPanelDef ConfigurationPanel()
{
    DevPanelDef panel{"Configuration", "Configuration", {}, {}};
    panel.calls = {
        {"Settings", "Show settings", [](DevReply reply) {
             // The values pass through SetOrEmpty on their way to the pane; a setting added here
             // should do the same.
             reply(OK, "BaseUrl: " + DevPanels::SetOrEmpty(FrameworkConfig::BaseUrl) +
                           "\nOpenId: " + DevPanels::SetOrEmpty(KVEditorConfig::OpenId) +
                           "\nUMID: " + DevPanels::SetOrEmpty(KVEditorConfig::UMID));
         }},
        {"AdsSwitch", "Ads on/off", [](DevReply reply) {
             // Flips the banner switch and copies the result to the interstitial switch instead of
             // flipping that one as well. If they differed before, say banner on and interstitial
             // off, one press leaves both off. These are static settings, so the change reaches
             // every user of SDKConfig, not just the panels.
             SDKConfig::EnableBanner = !SDKConfig::EnableBanner;
             SDKConfig::EnableInterAd = SDKConfig::EnableBanner;
             reply(OK, "banner and interstitial switches " + OnOff(SDKConfig::EnableBanner));
         }},
        {"PaySwitch", "Pay on/off", [](DevReply reply) {
             // Static as well: the new value stays after the panel is closed, until the next press
             // or another write.
             KVEditorConfig::IsOpenPayDefault = !KVEditorConfig::IsOpenPayDefault;
             reply(OK, "editor payment switch " + OnOff(KVEditorConfig::IsOpenPayDefault));
         }},
        {"Language", "Language", [](DevReply reply) {
             auto& language = KorvelFramework::LanguageManager::Instance();
             // Both Chinese values count as Chinese and lead to English; every other language,
             // English included, leads to Chinese. Repeated presses therefore swap between the
             // two.
             const bool chinese = language.CurLanguage() == KorvelFramework::SystemLanguage::Chinese ||
                                  language.CurLanguage() == KorvelFramework::SystemLanguage::ChineseSimplified;
             // Open panels listen for the language change and rewrite their own labels, so nothing
             // is refreshed here.
             language.SetLanguage(chinese ? KorvelFramework::SystemLanguage::English : KorvelFramework::SystemLanguage::Chinese);
             reply(OK, "language " + language.CurLanguageName());
         }},
    };
    return panel;
}

DevPanelDef FilesPanel()
{
    DevPanelDef panel{"Files", "Files", {}, {}};
    // Dereferences the file service, so each call checks KV::File() for null before it uses
    // `path`. Being a lambda, it asks for the root directory at the time of the press and not
    // while the catalogue is built.
    const auto path = [] { return KV::File()->GetRootDirectory() + TEST_FILE; };
    panel.calls = {
        {"Save", "Save test file", [path](DevReply reply) {
             if (KV::File() == nullptr)
                 return reply("refused", "no file service");
             const bool saved = KV::File()->Save(path(), std::string("dev panels test file"));
             // Answers with the full path either way, so a failed save shows where it was tried.
             reply(saved ? OK : FAILURE, path());
         }},
        {"Read", "Read test file", [path](DevReply reply) {
             if (KV::File() == nullptr)
                 return reply("refused", "no file service");
             // The check beforehand tells a missing file from one that exists but is empty; the
             // latter is "ok" with no text.
             const bool exists = KV::File()->ExistsFile(path());
             reply(exists ? OK : FAILURE, exists ? KV::File()->Read(path()) : "no test file");
         }},
        {"Delete", "Delete test file", [path](DevReply reply) {
             if (KV::File() == nullptr)
                 return reply("refused", "no file service");
             reply(KV::File()->DeleteFile(path()) ? OK : FAILURE, path());
         }},
        {"List", "Save folder", [](DevReply reply) {
             if (KV::File() == nullptr)
                 return reply("refused", "no file service");
             std::string names;
             // With an error code the iterator's constructor does not throw: a missing folder
             // gives no entries and sets `error`, which becomes a failure with an empty list.
             // Names come in no particular order.
             std::error_code error;
             for (const auto& entry : std::filesystem::directory_iterator(KV::File()->GetRootDirectory(), error))
                 names += entry.path().filename().string() + "\n";
             reply(error ? FAILURE : OK, names);
         }},
    };
    return panel;
}

DevPanelDef JsonPanel()
{
    DevPanelDef panel{"JSON", "JSON", {}, {}};
    panel.calls = {
        {"RoundTrip", "Round-trip records", [](DevReply reply) {
             DataStruct::GoodsData goods{};
             DataStruct::UserInfo user{};
             // Text outside ASCII, so the round trip also covers how such characters are written
             // and read back.
             user.nickName = "测试";
             DataStruct::InviteDataList invite{};
             invite.id = 3;
             std::string differences;
             // Runs all five round trips before the loop starts, so one failing record does not
             // hide the others: each difference gets its own line.
             for (const std::string& difference :
                  {RoundTrip("LoginData", DataStruct::LoginData{}), RoundTrip("GameConfig", DataStruct::GameConfig{}),
                   RoundTrip("GoodsData", goods), RoundTrip("UserInfo", user), RoundTrip("InviteDataList", invite)})
                 if (!difference.empty())
                     differences += difference + "\n";
             reply(differences.empty() ? OK : FAILURE, differences.empty() ? "5 records, no difference" : differences);
         }},
    };
    return panel;
}

DevPanelDef AlbumPanel()
{
    DevPanelDef panel{"Album", "Album", {}, {}};
    panel.calls = {
        {"Save", "Save to album", [](DevReply reply) {
             // A headless run has no screen to read back: a small picture stands in for it.
             auto picture = std::make_shared<engine::Texture>(64, 64);
             // The manager gets a bare pointer. Both callbacks hold the shared_ptr, which keeps
             // the picture alive until they are released, even though this lambda may have
             // returned long before.
             KVSDKManager::Instance().SaveImageToAlbum(
                 picture.get(), [reply, picture] { reply(OK, "saved into " + KV::File()->GetRootDirectory()); },
                 [reply, picture](const std::string& text) { reply(FAILURE, text); });
         }},
    };
    return panel;
}

DevPanelDef ListViewPanel()
{
    DevPanelDef panel{"ListView", "List view", {}, {}};
    panel.calls = {
        {"Open", "10,000 rows", [](DevReply reply) {
             // Times the Create call alone, on a clock that never jumps back. The frame-cost
             // readout is added after the time is taken, so its setup is not counted.
             const auto begin = std::chrono::steady_clock::now();
             KorvelFramework::Dialog* list = KorvelFramework::DialogManager::Instance().Create("Panels/ListTestPanel");
             const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
             // The per-frame cost goes on the list's own readout while it is open; times stay out of
             // the outcome, which is all the event log keeps.
             if (list != nullptr && DevPanels::Existing() != nullptr)
                 DevPanels::Existing()->WatchFrameCost(list->GetSceneObject());
             // The buffer is far longer than a usual text such as "10,000 rows opened in 12.34
             // ms", and snprintf cuts off anything beyond it.
             char cost[64];
             std::snprintf(cost, sizeof cost, "10,000 rows opened in %.2f ms", ms);
             // The time is given even when the dialog could not be created; the outcome word then
             // tells that it measured a failed attempt.
             reply(list != nullptr ? OK : FAILURE, cost);
         }},
    };
    return panel;
}

DevPanelDef ArchivesPanel()
{
    DevPanelDef panel{"Archives", "Archives", {}, {}};
    panel.calls = {
        {"WriteKey", "Write test key", [](DevReply reply) {
             KV::Archives().SetString(TEST_KEY, "written by the dev panels");
             // "ok" means that the value was handed to the archive, not that the server has it;
             // "Pool" lists what still waits and "Upload" starts sending.
             reply(OK, std::string(TEST_KEY) + " queued");
         }},
        {"Upload", "Upload now", [](DevReply reply) {
             KV::Archives().Flash();
             reply(NO_CALLBACK, "upload started; its answer is in the requests below");
         }},
        {"Pool", "Pool and versions", [](DevReply reply) {
             // The pool and the in-flight count belong to ArchivesManager, not to the interface.
             // The pointer cast gives null when another implementation is in use, and the press
             // then says so instead of failing.
             const auto* archives = dynamic_cast<const ArchivesManager*>(&KV::Archives());
             if (archives == nullptr)
                 return reply("missing service", "no cloud archive manager in this build");
             std::string keys;
             for (const auto& [key, category] : archives->Pool())
                 keys += (keys.empty() ? "" : ", ") + key;
             const auto& login = KV::SDK() != nullptr ? KV::SDK()->GetLoginData() : std::nullopt;
             // The local version comes from the preferences, 0 when none was stored, and the
             // online one from the login record, "none" without a login. Shown together, they tell
             // whether the two sides have drifted apart.
             reply(OK, "pending: " + std::to_string(archives->Pool().size()) + " (" + keys + "), in flight: " +
                           std::to_string(archives->InFlightCount()) + "\nlocal version: " +
                           std::to_string(engine::Preferences::GetInt(ArchivesManager::VERSION_KEY, 0)) +
                           "\nonline version: " + (login ? std::to_string(login->archivesVersion) : std::string("none")));
         }},
        {"Download", "Download and restore", [](DevReply reply) {
             // Both 0 and 200 count as success; a 404 answers "failure" with "status 404" and the
             // message below it.
             KV::Archives().GetOnlineData([reply](int status, const std::string& message) {
                 reply(status == 0 || status == 200 ? OK : FAILURE, "status " + std::to_string(status) + "\n" + message);
             });
         }},
    };
    return panel;
}

DevPanelDef InvitationsPanel()
{
    DevPanelDef panel{"Invitations", "Invitations", {}, {}};
    panel.pictures = 5; // the editor simulation's five invite records
    panel.calls = {
        {"Invite", "Invite", [](DevReply reply) {
             // No else branch is needed: when HaveSdk is false it has already answered the press.
             // The other two calls do the same.
             if (HaveSdk(reply))
                 KV::SDK()->Invite([reply](bool ok) { reply(ok ? OK : FAILURE, ok ? "invited" : "not invited"); });
         }},
        {"Query", "Invite data", [](DevReply reply) {
             // Each record's avatar is loaded as a web image; the press answers once all arrived or
             // its deadline passed.
             if (HaveSdk(reply))
                 KV::SDK()->QueryInviteData([reply](const std::vector<DataStruct::InviteDataList>& list) {
                     // Hands the reply over, and DevInvitePictures answers the press from here on.
                     // The id has to match this panel's own, because the lines and pictures are
                     // filed under it.
                     DevInvitePictures::Start(list, "Invitations", reply);
                 });
         }},
        {"Share", "Share", [](DevReply reply) {
             if (HaveSdk(reply))
                 KV::SDK()->Share("dev_panels", [reply](bool ok) { reply(ok ? OK : FAILURE, ok ? "shared" : "not shared"); });
         }},
    };
    return panel;
}

DevPanelDef ConfigTablesPanel()
{
    DevPanelDef panel{"ConfigTables", "Config tables", {}, {}};
    panel.calls = {{"Load", "Load sample table", [](DevReply reply) {
        using KorvelFramework::ConfigReader;
        const std::string text = ConfigReader::Instance().LoadConfig(SAMPLE_TABLE, false, -1);
        // A table that was not found and one without content look the same here, so the answer
        // names both.
        if (text.empty())
            return reply(FAILURE, std::string(SAMPLE_TABLE) + ": not found or empty");
        std::vector<ConfigReader::Row> rows;
        // A malformed table throws ConfigError; caught here, it becomes a failure with the
        // parser's message instead of leaving the button's handler as an exception.
        try
        {
            rows = ConfigReader::ParseToList(text);
        }
        catch (const KorvelFramework::ConfigError& error)
        {
            return reply(FAILURE, std::string(SAMPLE_TABLE) + ": " + error.what());
        }
        // The count comes first, then a line per row with its cells as title=cell pairs: a row
        // with id 1 and name a reads "id=1 name=a ".
        std::string answer = std::to_string(rows.size()) + " rows";
        for (const ConfigReader::Row& row : rows)
        {
            answer += "\n";
            for (const auto& [title, cell] : row)
                answer += title + "=" + cell + " ";
        }
        reply(OK, answer);
    }}};
    return panel;
}

} // namespace

// The list's calls keep a reference to `panels`, so that object must outlive the returned
// catalogue.
std::vector<DevPanelDef> BuildDevPanelCatalog(DevPanels& panels)
{
    // This order is also the order of the buttons on the list panel. A new panel has to be added
    // here to be reachable from the list.
    std::vector<DevPanelDef> catalog = {SdkPanel(),  ConfigurationPanel(), ArchivesPanel(), FilesPanel(),
                                        InvitationsPanel(), JsonPanel(), AlbumPanel(), ListViewPanel(),
                                        LeaderboardsPanel(),
                                        ConfigTablesPanel(),
                                        SubscribePanel(), RedeemPanel()};
    DevPanelDef list{DevPanels::LIST, "Developer panels", {}, {}};
    // Each button reuses the panel's id as its call id, which DevPanel counts on when it looks up
    // the label. The lambda copies the id, since a reference into `catalog` would not survive the
    // insert below or the return.
    for (const DevPanelDef& panel : catalog)
        list.calls.push_back({panel.id, panel.title, [&panels, id = panel.id](DevReply reply) {
                                  panels.Open(id);
                                  reply(OK, "opened");
                              }});
    // Inserted after the loop, so the list gets no button that opens itself.
    catalog.insert(catalog.begin(), std::move(list));
    return catalog;
}

} // namespace KorvelDevTools

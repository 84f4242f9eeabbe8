#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "devtools/DevPanel.h"
#include "devtools/DevPanels.h"
#include "engine/core/SceneObject.h"
#include "framework/ui/dialog/DialogManager.h"
#include "game/session/GameSession.h"
#include "tests/app/Executable.h"
#include "tests/game/TestFolder.h"
#include "tests/server/DroppingProxy.h"
#include "tests/server/ServerProcess.h"
#include "tests/server/StoredValue.h"

namespace game
{
namespace
{
using Json = nlohmann::ordered_json;
using korvel::server::testing::DroppingProxy;
using korvel::server::testing::ServerProcess;
using korvel::server::testing::StoredValue;

const std::string SCRIPT = std::string(SINKHAVEN_SOURCE_DIR) + "/data/dev/all-panels.jsonl";

std::vector<Json> ReadLines(const std::string& path)
{
    std::vector<Json> entries;
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line))
        entries.push_back(Json::parse(line));
    return entries;
}

// The last outcome of every panel call of a run, by "panel/call".
std::map<std::string, std::string> Outcomes(const std::vector<Json>& events)
{
    std::map<std::string, std::string> outcomes;
    for (const Json& entry : events)
        if (entry["type"] == "dev_call")
            outcomes[entry["panel"].get<std::string>() + "/" + entry["call"].get<std::string>()] = entry["outcome"];
    return outcomes;
}

class DevPanelsRunTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        executable = testing::Executable();
        folder = testing::TestFolder::Fresh("dev-panels");
    }
    void TearDown() override { testing::TestFolder::Remove(folder); }

    std::vector<Json> Run(std::vector<std::string> extra)
    {
        std::vector<std::string> arguments = {executable, "--headless", "--seconds", "48", "--script", SCRIPT,
                                              "--save-dir", folder + "/save", "--data",
                                              std::string(SINKHAVEN_SOURCE_DIR) + "/data", "--events",
                                              folder + "/events.jsonl"};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        EXPECT_EQ(testing::RunExecutable(arguments, "/dev/null", folder + "/run.log"), 0);
        return ReadLines(folder + "/events.jsonl");
    }

    /// The repository's deployment settings pointed at a server on `port`, written as settings.json.
    Json WriteSettings(int port)
    {
        std::ifstream local(std::string(SINKHAVEN_SOURCE_DIR) + "/config/local.json");
        Json settings = Json::parse(local);
        const std::string base = "http://127.0.0.1:" + std::to_string(port) + "/";
        settings["FrameworkConfig"]["BaseUrl"] = base;
        settings["FrameworkConfig"]["DataUrl"] = base;
        settings["FerncrestBI"]["APIURL"] = base.substr(0, base.size() - 1);
        // The invite records' avatars are the server's web image.
        settings["KVEditorConfig"]["AvatarUrl"] = base + "images/avatar.png";
        std::ofstream(folder + "/settings.json") << settings.dump(2);
        return settings;
    }

    std::string executable;
    std::string folder;
};

TEST_F(DevPanelsRunTest, EveryButtonOfEveryPanelIsAnsweredAgainstTheLocalServer)
{
    if (executable.empty())
        GTEST_SKIP() << "no sinkhaven executable next to the tests";
    ServerProcess server(folder + "/server.db", folder + "/server.log");
    ASSERT_GT(server.Port(), 0) << server.FirstLine();
    const Json settings = WriteSettings(server.Port());

    const std::map<std::string, std::string> outcomes =
        Outcomes(Run({"--dev-panels", "--config", folder + "/settings.json"}));
    // Every press of the script, with what it must answer. The failures are expected: the
    // replenishment check comes while the payment still awaits its answer, the editor simulation
    // keeps no cloud archive, a redeem code pays once and an unknown one never.
    const std::map<std::string, std::string> expected = {
        {"PanelList/SDK", "ok"}, {"PanelList/Configuration", "ok"}, {"PanelList/Archives", "ok"},
        {"PanelList/Files", "ok"}, {"PanelList/Invitations", "ok"}, {"PanelList/JSON", "ok"},
        {"PanelList/Album", "ok"}, {"PanelList/ListView", "ok"}, {"PanelList/Leaderboards", "ok"},
        {"PanelList/ConfigTables", "ok"}, {"PanelList/Subscribe", "ok"}, {"PanelList/Redeem", "ok"},
        {"SDK/Banner", "no callback (by design)"}, {"SDK/Interstitial", "ok"}, {"SDK/Reward", "ok"},
        {"SDK/Pay", "ok"}, {"SDK/Replenish", "failure"}, {"SDK/Vibrate", "no callback (by design)"},
        {"SDK/UserInfo", "ok"}, {"SDK/LoginData", "ok"}, {"SDK/ServerTime", "ok"}, {"SDK/RemovedAds", "ok"},
        {"Configuration/Settings", "ok"}, {"Configuration/AdsSwitch", "ok"}, {"Configuration/PaySwitch", "ok"},
        {"Configuration/Language", "ok"}, {"Archives/WriteKey", "ok"}, {"Archives/Upload", "no callback (by design)"},
        {"Archives/Pool", "ok"},
        {"Archives/Download", "failure"}, {"Files/Save", "ok"}, {"Files/Read", "ok"}, {"Files/List", "ok"},
        {"Files/Delete", "ok"}, {"Invitations/Invite", "ok"}, {"Invitations/Query", "ok"},
        {"Invitations/Share", "ok"}, {"JSON/RoundTrip", "ok"}, {"Album/Save", "ok"}, {"ListView/Open", "ok"},
        {"Leaderboards/Store", "ok"}, {"Leaderboards/StoreUser", "ok"}, {"Leaderboards/Read", "ok"},
        {"Leaderboards/Provinces", "ok"}, {"Leaderboards/Location", "ok"}, {"ConfigTables/Load", "ok"},
        {"Subscribe/Cancel", "no callback (by design)"}, {"Subscribe/Send", "no callback (by design)"},
        {"Subscribe/HasVersion", "no callback (by design)"}, {"Subscribe/Request", "no callback (by design)"},
        {"Subscribe/Version", "no callback (by design)"}, {"Redeem/Redeem", "ok"}, {"Redeem/Again", "failure"},
        {"Redeem/Unknown", "failure"}};
    EXPECT_EQ(outcomes.size(), expected.size());
    for (const auto& [call, outcome] : expected)
        EXPECT_EQ(outcomes.count(call) ? outcomes.at(call) : "<not pressed>", outcome) << call;

    // The purchase went through the server whole: one order, paid and delivered.
    const std::string db = folder + "/server.db";
    EXPECT_EQ(StoredValue(db, "SELECT COUNT(*) FROM orders WHERE action_id = 1002 AND status = 4"), "1");
    EXPECT_EQ(StoredValue(db, "SELECT COUNT(*) FROM orders"), "1");

    // No identifying value the run used reaches any output: the game's log, its event log, the server's log.
    std::string output;
    for (const char* file : {"/run.log", "/events.jsonl", "/server.log"})
    {
        std::ifstream in(folder + file);
        output.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::ifstream prefs(folder + "/save/preferences.json");
    const Json stored = Json::parse(prefs, nullptr, false);
    ASSERT_TRUE(stored.is_object());
    std::vector<std::string> identifying = {settings["KVEditorConfig"]["OpenId"], settings["KVEditorConfig"]["UMID"],
                                            "SINKHAVEN2027", "NOSUCHCODE", "广东省", "深圳市"};
    // The device id the SDK made for this install ({"s": text} in the store).
    for (const auto& [key, entry] : stored.items())
        if (key.find("uuid") != std::string::npos && entry.contains("s") && entry["s"].get<std::string>().size() >= 16)
            identifying.push_back(entry["s"]);
    identifying.push_back(StoredValue(db, "SELECT order_sn FROM orders"));
    ASSERT_GE(identifying.size(), 8u) << "the device id and the order number were found";
    for (const std::string& value : identifying)
        EXPECT_EQ(output.find(value), std::string::npos) << value << " reached the output: " << output.substr(output.find(value) > 200 ? output.find(value) - 200 : 0, 400);
}

// Between the game and the server, a link that dies after the server read (and acted on) each
// payment, redeem, score, subscribe and archive request: every request the game made once went
// over the wire once, so the server holds one order and one use of the code.
TEST_F(DevPanelsRunTest, ALinkThatDiesAfterTheServerActedCarriesEachRequestOnce)
{
    if (executable.empty())
        GTEST_SKIP() << "no sinkhaven executable next to the tests";
    ServerProcess server(folder + "/server.db", folder + "/server.log");
    ASSERT_GT(server.Port(), 0) << server.FirstLine();
    const std::vector<std::string> dropped = {"mini/order/unifyCreateOrder", "kv/redeem/updateStatus",
                                              "mini/archives/saveRankArchive", "mini/subscribe/subscribeMessage",
                                              "mini/archives/saveArchives", "mini/archives/mongoSaveArchives"};
    std::set<std::string> paths;
    for (const std::string& path : dropped)
        paths.insert("/" + path);
    DroppingProxy link(server.Port(), paths);
    Json settings = WriteSettings(link.Port());
    settings["KVEditorConfig"]["IsArchive"] = true; // so the archive upload goes to the server
    std::ofstream(folder + "/settings.json") << settings.dump(2);

    const std::vector<Json> events = Run({"--dev-panels", "--config", folder + "/settings.json"});
    std::map<std::string, int> made;
    for (const Json& entry : events)
        if (entry["type"] == "http")
        {
            const std::string path = entry["path"];
            ++made[path.substr(0, path.find('?'))];
        }
    for (const std::string& path : dropped)
        EXPECT_EQ(link.Requests("/" + path), made[path]) << path;
    // Each was asked for (the archive goes by one of its two channels).
    for (const std::string& path : {dropped[0], dropped[1], dropped[2], dropped[3]})
        EXPECT_GE(made[path], 1) << path;
    EXPECT_GE(made[dropped[4]] + made[dropped[5]], 1);
    EXPECT_EQ(StoredValue(folder + "/server.db", "SELECT COUNT(*) FROM orders"), "1");
    EXPECT_EQ(StoredValue(folder + "/server.db", "SELECT COUNT(*) FROM redemptions"), "1");
}

// Ten runs of the panels killed at ten moments (orders, redeems, tracking batches and archive uploads
// in flight), then a clean run, with every tracking batch's answer lost on the way back: the server
// holds each order, each use of a code and each tracking event once, however often the kept queues
// sent them again.
TEST_F(DevPanelsRunTest, KilledRunsThenACleanOneLeaveEveryRequestOnceOnTheServer)
{
    if (executable.empty())
        GTEST_SKIP() << "no sinkhaven executable next to the tests";
    ServerProcess server(folder + "/server.db", folder + "/server.log");
    ASSERT_GT(server.Port(), 0) << server.FirstLine();
    DroppingProxy link(server.Port(), {"/v1/track/sinkhaven-local"});
    Json settings = WriteSettings(link.Port());
    settings["KVEditorConfig"]["IsArchive"] = true;
    std::ofstream(folder + "/settings.json") << settings.dump(2);
    const std::vector<std::string> arguments = {executable, "--headless", "--seconds", "48", "--script", SCRIPT,
                                                "--dev-panels", "--config", folder + "/settings.json", "--save-dir",
                                                folder + "/save", "--data", std::string(SINKHAVEN_SOURCE_DIR) + "/data"};
    int presses = 0;
    const auto pressesOfPay = [&](const std::string& log) {
        std::ifstream in(log);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (std::size_t at = text.find("CallPay.actionId"); at != std::string::npos; at = text.find("CallPay.actionId", at + 1))
            ++presses;
    };
    for (int kill = 0; kill < 10; ++kill)
    {
        const std::string log = folder + "/killed-" + std::to_string(kill) + ".log";
        testing::RunExecutable(arguments, "/dev/null", log, 60 + 45 * kill);
        pressesOfPay(log);
    }
    ASSERT_EQ(testing::RunExecutable(arguments, "/dev/null", folder + "/clean.log"), 0);
    pressesOfPay(folder + "/clean.log");

    const std::string db = folder + "/server.db";
    EXPECT_EQ(StoredValue(db, "SELECT COUNT(*) FROM redemptions"), "1");
    EXPECT_LE(std::stoi(StoredValue(db, "SELECT COUNT(*) FROM orders")), presses);
    EXPECT_GE(presses, 1);
    const std::string events = StoredValue(db, "SELECT COUNT(*) FROM tracking_events");
    EXPECT_GE(std::stoi(events), 1) << "the install was kept";
    EXPECT_EQ(StoredValue(db, "SELECT COUNT(DISTINCT event) FROM tracking_events"), events);
    EXPECT_EQ(StoredValue(db, "SELECT COUNT(*) FROM tracking_events WHERE action = '$install'"), "1");
    EXPECT_GT(link.Requests("/v1/track/sinkhaven-local"), 1) << "the install was sent again";
}

TEST_F(DevPanelsRunTest, WithoutTheFlagNoPanelExists)
{
    if (executable.empty())
        GTEST_SKIP() << "no sinkhaven executable next to the tests";
    // The same script without the flag: no panel answers, and there is no list to tap.
    const std::vector<Json> events = Run({});
    ASSERT_FALSE(events.empty());
    for (const Json& entry : events)
        EXPECT_NE(entry["type"], "dev_call") << entry.dump();
    std::ifstream log(folder + "/run.log");
    const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("\"DialogCanvas/DevPanelList/Buttons/SDK\" not found"), std::string::npos);

    // In process: even a panel's template opened by path makes no panel, and the service never exists.
    GameSession session({.saveDir = folder + "/session", .sdkPlatform = "KVDesktopSimulation"});
    const base::Result<> started = session.Start();
    ASSERT_TRUE(started.Ok()) << started.error;
    session.RunFor(1.0);
    KorvelFramework::DialogManager::Instance().Create(KorvelDevTools::DevPanels::TEMPLATE);
    session.RunFor(1.0);
    EXPECT_EQ(KorvelDevTools::DevPanels::Existing(), nullptr);
    engine::SceneObject* shell = engine::SceneObject::Find("DialogCanvas/DevPanel");
    ASSERT_NE(shell, nullptr);
    EXPECT_EQ(shell->GetComponentInChildren<KorvelDevTools::DevPanel>(true), nullptr);
}

} // namespace
} // namespace game

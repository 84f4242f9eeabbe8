/*
 * Drives the real-name screen the way a player would, typing into its fields and pressing its
 * button, and checks what reaches the server, the toasts, the stored flag and the rest of the
 * start-up chain. The screen must first be brought up by StartAtRealName, because Submit finds the
 * fields by their path in the scene. The server's answer has to be set before Submit, which sends
 * and waits in one go. Results are then read from what the fixture gathers: toasts, logs and the
 * count of completed chains.
 */
#include "sdk/compliance/RealNamePanel.h"

#include <nlohmann/json.hpp>

#include "tests/sdk/compliance/ComplianceFixture.h"

namespace KorvelSDK
{
namespace
{
constexpr const char* AUTH = "/app/antiAddiction/authenticationCheck";
constexpr const char* NAME = "Lin Wanqing";
constexpr const char* ID = "11010519491231002X";

class RealNamePanelTest : public sdktest::ComplianceFixture
{
protected:
    // Consent given before; the server asks for the real name.
    void StartAtRealName()
    {
        StoragerManager::Instance().SetInt("kv_isPrivacy", 1);
        StartChain(R"({"isVerified":true})");
        // In a helper a failed ASSERT leaves only the helper. The calling test runs on, so later
        // failures there may just follow from this one.
        ASSERT_TRUE(Shown("RealNamePanel"));
    }
    void Submit(const std::string& name, const std::string& id)
    {
        Type("RealNamePanel/NameInput", name);
        Type("RealNamePanel/IDCardInput", id);
        Find("DialogCanvas/RealNamePanel/ConfirmBtn")->GetComponent<engine::Button>()->onClick.Invoke();
        // The tests read toasts, requests and counters straight after Submit, so the answer has to
        // be dealt with before it returns.
        Settle();
        RunFor(0.5);
    }
    bool LoadingShown()
    {
        // The overlay may not be in the scene at all, for instance when the input was refused
        // before sending, so a null result counts as not shown.
        engine::SceneObject* loading = world.FindObject("AlertCanvas/CW_LoadingPanel");
        return loading && loading->IsActiveInHierarchy();
    }
    // Nothing the player typed, nor the answer's personal identifier, reached a log line or the save.
    void ExpectNothingKept(const std::string& pi)
    {
        for (const std::string& line : logs)
        {
            EXPECT_EQ(line.find(NAME), std::string::npos) << line;
            EXPECT_EQ(line.find(ID), std::string::npos) << line;
            // An empty text is found at position 0 of any line, so without this guard the failure
            // tests, which pass "" because they got no identifier, would fail on the first log
            // line.
            if (!pi.empty())
            {
                EXPECT_EQ(line.find(pi), std::string::npos) << line;
            }
        }
        // Written out first, so that the scan reads the preferences as they stand now and not as
        // an earlier save left them.
        engine::Preferences::Save();
        for (const auto& file : std::filesystem::recursive_directory_iterator(folder / "save"))
        {
            if (!file.is_regular_file())
                continue;
            std::ifstream in(file.path(), std::ios::binary);
            const std::string content((std::istreambuf_iterator<char>(in)), {});
            EXPECT_EQ(content.find(ID), std::string::npos) << file.path();
            EXPECT_EQ(content.find(NAME), std::string::npos) << file.path();
        }
    }
};

TEST_F(RealNamePanelTest, APassedCheckIsStoredAndTheChainGoesOn)
{
    StartAtRealName();
    // The chain waits at this screen; it may count as complete only after the check has passed.
    EXPECT_EQ(completed, 0);
    const std::string pi = "1fffbjzos82bs9cnyj1dna7d6d29zg4esnh99u";
    Server().Set(AUTH, R"({"code":200,"msg":"ok","data":{"authenticationStatus":1,"isAdult":1,"pi":")" + pi + R"("}})");
    Submit(NAME, ID);
    const auto sent = Server().RequestsTo(AUTH);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "POST");
    // ordered_json keeps the keys as they were sent. Plain json would sort them, and as the
    // expected order is also alphabetical, the order check would then pass for any body.
    const nlohmann::ordered_json body = nlohmann::ordered_json::parse(sent[0].body);
    std::vector<std::string> order;
    for (const auto& [key, value] : body.items())
        order.push_back(key);
    EXPECT_EQ(order, (std::vector<std::string>{"idNum", "realName", "uuid"}));
    EXPECT_EQ(body["idNum"], ID);
    EXPECT_EQ(body["realName"], NAME);
    EXPECT_EQ(body["uuid"], KV::SDK()->GetUUID());
    EXPECT_EQ(Stored("kv_isVerified"), 1);
    EXPECT_EQ(toasts.back(), Text("sdk_auth_suc"));
    EXPECT_FALSE(Shown("RealNamePanel"));
    EXPECT_FALSE(LoadingShown());
    EXPECT_EQ(completed, 1);
    // The configuration still says isVerified, but the stored flag of 1 overrides it, so the check
    // is no longer asked for.
    EXPECT_FALSE(KV::SDK()->IsRealName());
    ExpectNothingKept(pi);
}

// One way the check can fail: what is typed, what the server does, and the toast and log that must
// follow. A status other than 200 takes precedence over the answer text. Status 200 with an empty
// answer means that the panel has to refuse the input itself.
struct FailureCase
{
    const char* label;
    std::string name, id;
    std::string answer; // "" = not sent
    int status;
    std::string toast; // a language key, or "=" + literal text
    const char* log;
};

// Joins the helpers above with a table row as parameter, so that each row runs as a test of its
// own with a fresh fixture.
class RealNameFailureTest : public RealNamePanelTest, public ::testing::WithParamInterface<FailureCase>
{
};

TEST_P(RealNameFailureTest, EveryFailureKeepsTheScreenOpenWithItsToast)
{
    const FailureCase& c = GetParam();
    StartAtRealName();
    if (c.status != 200)
        Server().Set(AUTH, "", c.status);
    else if (!c.answer.empty())
        Server().Set(AUTH, c.answer);
    Submit(c.name, c.id);
    // Must mirror the set-up above. The "transport" row has an empty answer but status 503, so one
    // request is expected; "no name" has an empty answer and status 200, so none is.
    const bool sent = c.status != 200 || !c.answer.empty();
    EXPECT_EQ(Server().RequestsTo(AUTH).size(), sent ? 1u : 0u);
    ASSERT_FALSE(toasts.empty());
    // "=not checked" expects the literal text "not checked", the server's own message;
    // "sdk_unknown_error" has no mark and is looked up as a language key.
    EXPECT_EQ(toasts.back(), c.toast[0] == '=' ? c.toast.substr(1) : Text(c.toast));
    EXPECT_TRUE(Logged(c.log));
    EXPECT_TRUE(Shown("RealNamePanel"));
    EXPECT_FALSE(LoadingShown()) << "the overlay goes with the answer";
    EXPECT_EQ(Stored("kv_isVerified"), -1);
    EXPECT_EQ(completed, 0);
    ExpectNothingKept("");
}

// The first three rows fail on the input and send nothing. The others fail on the answer: a
// refusal code, code 200 with null data, text that is not JSON, and an HTTP error. Where the
// answer has a readable msg the player sees it, otherwise the general error text.
INSTANTIATE_TEST_SUITE_P(
    Failures, RealNameFailureTest,
    ::testing::Values(
        FailureCase{"no name", "", ID, "", 200, "sdk_name_cant_null", "RealNamePanel.OnConfirmBtnClick.name is null"},
        FailureCase{"17 characters", NAME, std::string(ID).substr(0, 17), "", 200, "sdk_idcard_cant_null",
                    "RealNamePanel.OnConfirmBtnClick.id is invalid"},
        FailureCase{"no number", NAME, "", "", 200, "sdk_idcard_cant_null", "RealNamePanel.OnConfirmBtnClick.id is invalid"},
        FailureCase{"refused", NAME, ID, R"({"code":400,"msg":"identity number not valid","data":null})", 200,
                    "=identity number not valid", "RealNamePanel.AuthenticationRequest.error {\"code\":400"},
        FailureCase{"200 without data", NAME, ID, R"({"code":200,"msg":"not checked","data":null})", 200, "=not checked",
                    "RealNamePanel.AuthenticationRequest.error {\"code\":200"},
        FailureCase{"not json", NAME, ID, "<html>", 200, "sdk_unknown_error", "RealNamePanel.AuthenticationRequest.error "},
        FailureCase{"transport", NAME, ID, "", 503, "sdk_unknown_error", "RealNamePanel.AuthenticationRequest.error "}),
    [](const ::testing::TestParamInfo<FailureCase>& param) {
        // GoogleTest takes only letters, digits and underscores in a test name, so "17 characters"
        // becomes "17_characters". Labels must still differ after this replacement, as names
        // within a suite have to be unique. The cast is needed because isalnum is undefined for
        // negative char values.
        std::string name = param.param.label;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

TEST_F(RealNamePanelTest, AfterATransportFailureTheSameScreenSendsAgain)
{
    StartAtRealName();
    KorvelFramework::FrameworkConfig::BaseUrl = "http://127.0.0.1:1/"; // nothing listens there
    Submit(NAME, "ABCDEFGHIJKLMNOPQR");
    EXPECT_EQ(toasts.back(), Text("sdk_unknown_error"));
    EXPECT_FALSE(LoadingShown());
    KorvelFramework::FrameworkConfig::BaseUrl = Server().Base();
    // isAdult is 0 here and 1 in the passing test above; the chain goes on in both cases.
    Server().Set(AUTH, R"({"code":200,"msg":"ok","data":{"authenticationStatus":1,"isAdult":0,"pi":"x"}})");
    // Any 18 characters are sent: the service judges the number.
    Find("DialogCanvas/RealNamePanel/ConfirmBtn")->GetComponent<engine::Button>()->onClick.Invoke();
    Settle();
    RunFor(0.5);
    // One request and not two, since the first try went to another address. Nothing is typed again
    // before the second press, so finding the number in the body also shows that the fields kept
    // their text through the failure.
    ASSERT_EQ(Server().RequestsTo(AUTH).size(), 1u);
    EXPECT_NE(Server().RequestsTo(AUTH)[0].body.find("ABCDEFGHIJKLMNOPQR"), std::string::npos);
    EXPECT_EQ(completed, 1);
}

TEST_F(RealNamePanelTest, TheCheckGoesOnlyToAnHttpsOrLoopbackAddress)
{
    const std::pair<const char*, bool> cases[] = {
        {"https://auth.example/app/x", true},        {"http://127.0.0.1:8765/app/x", true},
        {"http://localhost/app/x", true},            {"http://[::1]:80/app/x", true},
        {"http://127.9.0.1/app", true},              {"http://auth.example/app/x", false},
        {"http://127.0.0.1.evil.example/app", false}, {"http://user@127.0.0.1/app", false},
        {"http://1270.0.0.1/app", false},            {"ftp://127.0.0.1/app", false},
        {"", false},                                 {"http://localhost.example/app", false},
    };
    for (const auto& [url, safe] : cases)
        EXPECT_EQ(RealNamePanel::IsSafeAddress(url), safe) << url;

    StartAtRealName();
    // Changed only after the chain has reached the screen, so that just the check itself meets the
    // refused address.
    KorvelFramework::FrameworkConfig::BaseUrl = "http://auth.example/";
    Submit(NAME, ID);
    EXPECT_TRUE(Logged("RealNamePanel.AuthenticationRequest.refused"));
    // The refusal has to come before a request exists; the screen stays open and no overlay is
    // left waiting for an answer.
    EXPECT_EQ(KorvelFramework::HttpManager::Instance().InFlightCount(), 0u);
    EXPECT_FALSE(LoadingShown());
    EXPECT_TRUE(Shown("RealNamePanel"));
    ExpectNothingKept("");
}

} // namespace
} // namespace KorvelSDK

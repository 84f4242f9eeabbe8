/*
 * Checks the HTTP client end to end against servers on the local machine: what goes out on the
 * wire, how often a request is tried, which callback runs and what the log says. Requests run in
 * the background and end on a frame, so a test sends, pumps frames until an outcome is in, and
 * then compares the counts with what the server saw. RawServer keeps the request heads as received
 * and can hang up on purpose, while LoopbackServer parses requests and answers by path. The
 * manager is one singleton for all tests, so requests should not carry over from one to the next.
 */
#include "framework/core/http/HttpManager.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <functional>
#include <set>
#include <stdexcept>

#include "base/Log.h"
#include "framework/core/FrameworkConfig.h"
#include "framework/core/FrameworkEvent.h"
#include "tests/framework/core/HttpPump.h"
#include "tests/framework/core/LoopbackServer.h"
#include "tests/framework/core/RawServer.h"

using KorvelFramework::FrameworkConfig;
using KorvelFramework::HttpHeaders;
using KorvelFramework::HttpManager;
using sinkhaven_test::RawServer;
using sinkhaven_test::LoopbackServer;
using sinkhaven_test::PumpUntil;

namespace
{
// Counts what each request's callbacks received.
struct Outcome
{
    int successes = 0;
    int failures = 0;
    // Holds the answer of the latest callback of either kind. An empty text is a valid answer too,
    // so whether one came is told by Calls, not by this.
    std::string text;

    // The callback keeps the address of this object, so an Outcome must neither move nor go away
    // while its request can still call back.
    HttpManager::TextCallback Success()
    {
        return [this](const std::string& answer) {
            ++successes;
            text = answer;
        };
    }
    HttpManager::TextCallback Fail()
    {
        return [this](const std::string& answer) {
            ++failures;
            text = answer;
        };
    }
    // For a single request 0 means still waiting, 1 is right, and 2 means a callback ran twice.
    int Calls() const { return successes + failures; }
};

// The standard header set of the SDK, with empty values where the SDK leaves them empty.
HttpHeaders StandardHeaders()
{
    // The order counts: the wire test expects these lines in just this sequence. The entries for
    // umid and device are empty on purpose.
    return HttpHeaders{{"Content-Type", "application/json"}, {"channel", "7"}, {"platform", "android"},
                       {"umid", ""},                         {"uuid", "u-42"}, {"device", ""},
                       {"openid", "o-secret"},               {"userTag", "t1"}};
}

// Headers the transport adds by itself or the server adds for its own bookkeeping.
const std::set<std::string> TRANSPORT_HEADERS = {"Host",        "Accept",     "Accept-Encoding", "Content-Length",
                                                 "REMOTE_ADDR", "REMOTE_PORT", "LOCAL_ADDR",     "LOCAL_PORT"};

// What remains is what the manager or the test put on the request. The result is a set, so a
// header sent twice would show only once.
std::set<std::string> CallerHeaderNames(const sinkhaven_test::SeenRequest& seen)
{
    std::set<std::string> names;
    for (const auto& [name, value] : seen.headers)
        if (!TRANSPORT_HEADERS.count(name))
            names.insert(name);
    return names;
}

class HttpManagerTest : public ::testing::Test
{
protected:
    // The base ends in a slash because the path operations append names such as echo that have
    // none of their own.
    void SetUp() override { FrameworkConfig::BaseUrl = server.Url("/"); }
    void TearDown() override
    {
        // Requests are given the chance to end before the fixture's server goes, so that the next
        // test finds the shared manager idle.
        PumpUntil([] { return HttpManager::Instance().InFlightCount() == 0; });
    }
    // Pumps until the outcome has a callback, then a few frames more so a second callback would show.
    static void Settle(const Outcome& outcome)
    {
        PumpUntil([&] { return outcome.Calls() > 0; });
        for (int i = 0; i < 20; ++i)
            HttpManager::Instance().Update();
    }

    HttpManager& http = HttpManager::Instance();
    LoopbackServer server;
    std::string savedBase;
    int savedTimeout = 0;
};
} // namespace

TEST_F(HttpManagerTest, GetSendsTheExactHeaderSetIncludingEmptyValues)
{
    // Read from the wire itself: empty header values must go out as "name:" lines, in order.
    RawServer raw(RawServer::Mode::AnswerOk);
    Outcome outcome;
    http.Get(raw.Url("/login"), outcome.Success(), outcome.Fail(), StandardHeaders());
    Settle(outcome);
    EXPECT_EQ(outcome.successes, 1);
    EXPECT_EQ(outcome.failures, 0);
    EXPECT_EQ(outcome.text, "");

    const auto heads = raw.Heads();
    ASSERT_EQ(heads.size(), 1u);
    // The server's port differs from run to run; cutting the scheme and host off its address
    // leaves the digits for the Host line.
    const std::string port = raw.Url("").substr(std::string("http://127.0.0.1:").size());
    // The whole head is compared, so a header that is missing, added, reordered or written with a
    // space after an empty value's colon fails the test.
    EXPECT_EQ(heads[0], "GET /login HTTP/1.1\r\n"
                        "Host: 127.0.0.1:" + port + "\r\n"
                        "Accept: */*\r\n"
                        "Content-Type: application/json\r\n"
                        "channel: 7\r\n"
                        "platform: android\r\n"
                        "umid:\r\n"
                        "uuid: u-42\r\n"
                        "device:\r\n"
                        "openid: o-secret\r\n"
                        "userTag: t1\r\n"
                        "\r\n");
}

TEST_F(HttpManagerTest, GetHeadersArriveAtAnHttpServer)
{
    Outcome outcome;
    http.Get(server.Url("/echo"), outcome.Success(), outcome.Fail(), StandardHeaders());
    Settle(outcome);
    EXPECT_EQ(outcome.successes, 1);
    // The echo path answers ok: followed by the request body, and a GET has none.
    EXPECT_EQ(outcome.text, "ok:");
    const auto seen = server.Seen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "GET");
    for (const auto& [name, value] : StandardHeaders())
    {
        if (!value.empty()) // this server's parser drops empty values; the wire test above covers them
        {
            EXPECT_EQ(seen[0].Header(name), value) << name;
        }
    }
    EXPECT_FALSE(seen[0].Has("Expect"));
}

TEST_F(HttpManagerTest, PostVariantsSendTheirBodies)
{
    Outcome json, none, text, bytes, form;
    // Post1 sends the fields as one JSON object: values stay strings, so level is "3" and not 3,
    // and the quotes in the name are escaped.
    http.Post1("echo", KorvelFramework::HttpForm{{"level", "3"}, {"name", "Bay \"A\""}}, json.Success(), json.Fail(),
               StandardHeaders());
    // No form at all sends an empty body, not an empty JSON object.
    http.Post1("echo", std::nullopt, none.Success(), none.Fail(), StandardHeaders());
    http.Post3("echo", "{\"raw\":1}", text.Success(), text.Fail(), HttpHeaders{{"Content-Type", "text/plain"}});
    // The zero in the middle shows that the body is sent by its length and not as text that ends
    // at the first zero.
    http.Post5("echo", std::vector<std::uint8_t>{'a', 0, 'b'}, bytes.Success(), bytes.Fail());
    // Post sends the same kind of form URL-encoded instead: the space becomes %20 and the
    // ampersand %26, so it cannot be taken for a field separator.
    http.Post(server.Url("/echo"), KorvelFramework::HttpForm{{"a", "1"}, {"b", "x y&z"}}, form.Success(), form.Fail());
    // All five are in flight together and may reach the server in any order, so the loop below
    // tells them apart by body and not by position.
    PumpUntil([&] { return json.Calls() && none.Calls() && text.Calls() && bytes.Calls() && form.Calls(); });

    EXPECT_EQ(json.text, R"(ok:{"level":"3","name":"Bay \"A\""})");
    EXPECT_EQ(none.text, "ok:");
    EXPECT_EQ(text.text, "ok:{\"raw\":1}");
    // The length is given because the literal holds a zero: three characters of ok: and three of
    // body make 6.
    EXPECT_EQ(bytes.text, std::string("ok:a\0b", 6));
    EXPECT_EQ(form.text, "ok:a=1&b=x%20y%26z");

    const auto seen = server.Seen();
    ASSERT_EQ(seen.size(), 5u);
    for (const auto& request : seen)
    {
        EXPECT_EQ(request.method, "POST");
        // For a request with a body libcurl may add Expect: 100-continue by itself and hold the
        // body back for a go-ahead, so the manager has to keep that header out.
        EXPECT_FALSE(request.Has("Expect"));
        if (request.body == "{\"raw\":1}")
        {
            // A type given by the caller is sent as it is.
            EXPECT_EQ(request.Header("Content-Type"), "text/plain");
        }
        if (request.body == std::string("a\0b", 3))
        {
            EXPECT_FALSE(request.Has("Content-Type")); // raw bytes get no type of their own
        }
        // A search from the end limited to position 0 is a test for how the body begins.
        if (request.body.rfind("{\"level\"", 0) == 0)
        {
            EXPECT_EQ(request.Header("openid"), "o-secret");
        }
    }
}

TEST_F(HttpManagerTest, PutSendsOnlyItsOwnContentType)
{
    Outcome outcome;
    http.Put(server.Url("/echo"), outcome.Success(), outcome.Fail());
    Settle(outcome);
    EXPECT_EQ(outcome.successes, 1);
    const auto seen = server.Seen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "PUT");
    EXPECT_EQ(seen[0].body, "");
    // The call passes no headers, so this one is added by Put itself, and nothing else comes with
    // it.
    EXPECT_EQ(CallerHeaderNames(seen[0]), (std::set<std::string>{"Content-Type"}));
    EXPECT_EQ(seen[0].Header("Content-Type"), "text/json;charset=utf-8");
}

TEST_F(HttpManagerTest, PathOperationsAppendThePathToTheBase)
{
    Outcome get, put;
    // The query is part of the path argument; the server sees it apart from the path, which is why
    // the check below expects plain /echo.
    http.Get1("echo?gameVersion=12", get.Success(), get.Fail());
    http.Put1("echo", put.Success(), put.Fail());
    PumpUntil([&] { return get.Calls() && put.Calls(); });
    EXPECT_EQ(get.successes + put.successes, 2);
    const auto seen = server.Seen();
    ASSERT_EQ(seen.size(), 2u);
    // Joining the two equal paths makes the check independent of which request arrived first.
    EXPECT_EQ(seen[0].path + seen[1].path, "/echo/echo");
}

TEST_F(HttpManagerTest, NotFoundHandsTheBodyToTheFailureCallback)
{
    Outcome outcome;
    http.Get(server.Url("/missing"), outcome.Success(), outcome.Fail());
    Settle(outcome);
    EXPECT_EQ(outcome.successes, 0);
    EXPECT_EQ(outcome.failures, 1);
    // An error status still has a body, and the failure callback gets it as text, so a caller can
    // read the server's own message.
    EXPECT_EQ(outcome.text, R"({"code":404,"msg":"no such level"})");
}

TEST_F(HttpManagerTest, FailedGetIsRetriedAndLogsTheLoopsLeft)
{
    base::LogCapture capture;
    Outcome outcome;
    // The 3 is the total number of attempts, not of repeats: the server sees three requests, and
    // the caller hears of one failure after the last.
    http.Get(server.Url("/fail"), outcome.Success(), outcome.Fail(), std::nullopt, 3);
    Settle(outcome);
    EXPECT_EQ(outcome.failures, 1);
    EXPECT_EQ(outcome.successes, 0);
    EXPECT_EQ(outcome.text, "");
    EXPECT_EQ(server.Seen().size(), 3u);
    std::vector<std::string> done;
    for (const std::string& line : capture.Lines())
        if (line.rfind("KVFM.HttpManager.Get.done = ", 0) == 0)
            done.push_back(line);
    ASSERT_EQ(done.size(), 3u);
    // The body of /fail is empty, so nothing stands between the result label and the loop count.
    // The count is of attempts left: 2 after the first, 0 after the last.
    const std::string prefix = "KVFM.HttpManager.Get.done = " + server.Url("/fail") + " result: loop = ";
    EXPECT_EQ(done[0], prefix + "2");
    EXPECT_EQ(done[1], prefix + "1");
    EXPECT_EQ(done[2], prefix + "0");
}

TEST_F(HttpManagerTest, FormPostIsNeverRetried)
{
    Outcome outcome;
    // The answer is a failure, yet one request is all the server may see, since repeating a form
    // could carry out its action twice.
    http.Post2("fail", KorvelFramework::HttpForm{{"a", "1"}}, outcome.Success(), outcome.Fail());
    Settle(outcome);
    EXPECT_EQ(outcome.failures, 1);
    EXPECT_EQ(server.Seen().size(), 1u);
}

TEST_F(HttpManagerTest, ZeroTimeOutUsesTheFrameworkSetting)
{
    FrameworkConfig::HttpTimeout = 1;
    Outcome outcome;
    std::int64_t framesWhileWaiting = 0;
    auto subscription = KorvelFramework::FrameworkEvent::HostUpdate.Subscribe([&] { ++framesWhileWaiting; });
    // The last two arguments are one attempt and a time-out of 0, which stands for the setting
    // above, one second here, and not for no limit.
    http.Get(server.Url("/slow"), outcome.Success(), outcome.Fail(), std::nullopt, 1, 0);
    PumpUntil(
        [&] {
            // No loader runs in this test, so the frame event is raised by hand on each check of
            // the condition.
            KorvelFramework::FrameworkEvent::HostUpdate.Invoke();
            return outcome.Calls() > 0;
        },
        std::chrono::seconds(4));
    KorvelFramework::FrameworkEvent::HostUpdate.Unsubscribe(subscription);
    EXPECT_EQ(outcome.failures, 1);
    EXPECT_EQ(outcome.text, "");
    // Frames kept turning while the answer was awaited.
    EXPECT_GT(framesWhileWaiting, 10);
}

TEST_F(HttpManagerTest, TimedOutAttemptsAreRetried)
{
    Outcome outcome;
    // Two attempts of at most one second each. A time-out counts as a failed attempt like any
    // other, and the caller hears of it only once both are spent.
    http.Get(server.Url("/slow"), outcome.Success(), outcome.Fail(), std::nullopt, 2, 1);
    Settle(outcome);
    EXPECT_EQ(outcome.failures, 1);
    EXPECT_EQ(server.Seen().size(), 2u);
}

TEST_F(HttpManagerTest, PeerThatHangsUpIsAFailureWithEmptyText)
{
    // This server takes the connection and closes it without an answer, so there is no status or
    // body to pass on. Two accepted connections show that the second attempt was made.
    RawServer hangUp(RawServer::Mode::HangUp);
    Outcome outcome;
    http.Get(hangUp.Url("/anything"), outcome.Success(), outcome.Fail(), std::nullopt, 2);
    Settle(outcome);
    EXPECT_EQ(outcome.successes, 0);
    EXPECT_EQ(outcome.failures, 1);
    EXPECT_EQ(outcome.text, "");
    EXPECT_EQ(hangUp.Accepted(), 2);
}

// A kept-alive link that dies under a request the server read: the request must not go out again
// behind the caller's back, whatever its method; a retrying request spends its attempts on the wire.
TEST_F(HttpManagerTest, ALinkThatDiesUnderARequestNeverRepeatsItUncounted)
{
    // One way of sending a request. The URL is passed in whole, so the same call can be made first
    // on a new link and then on a used one.
    struct Case
    {
        const char* name;
        std::function<void(HttpManager&, const std::string&, Outcome&)> send;
    };
    // The methods differ because an HTTP library may treat them differently when a reused link
    // breaks, for instance repeating only those it takes to be harmless.
    const std::vector<Case> cases = {
        {"one-attempt GET",
         [](HttpManager& h, const std::string& url, Outcome& o) { h.Get(url, o.Success(), o.Fail()); }},
        {"one-attempt POST",
         [](HttpManager& h, const std::string& url, Outcome& o) { h.Post4(url, "{}", o.Success(), o.Fail()); }},
        {"form POST",
         [](HttpManager& h, const std::string& url, Outcome& o) {
             h.Post(url, KorvelFramework::HttpForm{{"a", "1"}}, o.Success(), o.Fail());
         }},
        {"one-attempt PUT", [](HttpManager& h, const std::string& url, Outcome& o) { h.Put(url, o.Success(), o.Fail()); }},
        {"GET with three attempts",
         [](HttpManager& h, const std::string& url, Outcome& o) {
             h.Get(url, o.Success(), o.Fail(), std::nullopt, 3);
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A server for each case starts the request count at zero and keeps links left by the case
        // before out of play.
        RawServer link(RawServer::Mode::AnswerThenHangUp);
        Outcome first;
        c.send(http, link.Url("/first"), first);
        Settle(first);
        // Without a first answer there would be no used link for the second request to meet, and
        // the rest of the case would prove nothing.
        ASSERT_EQ(first.successes, 1);
        Outcome second;
        c.send(http, link.Url("/second"), second);
        Settle(second);
        EXPECT_EQ(second.Calls(), 1);
        // One request for each of the two sends; a third would mean that something went out again.
        EXPECT_EQ(link.Requests(), 2);
    }
}

TEST_F(HttpManagerTest, ByteAnswersArriveWhole)
{
    std::vector<std::uint8_t> received;
    int calls = 0;
    // The answer holds a zero byte and 0xff, so it arrives whole only when carried by length and
    // not treated as text. Both callbacks raise the count, so a failure ends the wait too.
    http.Get(
        server.Url("/binary"),
        HttpManager::BytesCallback([&](const std::vector<std::uint8_t>& bytes) {
            received = bytes;
            ++calls;
        }),
        [&](const std::string&) { ++calls; });
    PumpUntil([&] { return calls > 0; });
    EXPECT_EQ(received, (std::vector<std::uint8_t>{0x01, 0x00, 0x02, 0xff}));
}

TEST_F(HttpManagerTest, HeadersWithLineBreaksAreRefused)
{
    base::LogCapture capture;
    Outcome badValue, badName;
    // Sent as it is, the break would end the channel line and turn the rest of the value into a
    // header of its own.
    http.Get(server.Url("/echo"), badValue.Success(), badValue.Fail(), HttpHeaders{{"channel", "7\r\nX-Injected: 1"}});
    // The rule covers names as well as values, and a lone line feed as well as the full pair.
    http.Post4(server.Url("/echo"), "{}", badName.Success(), badName.Fail(), HttpHeaders{{"bad\nname", "v"}});
    EXPECT_EQ(badValue.Calls() + badName.Calls(), 0); // failures arrive on a frame, like answers
    Settle(badValue);
    Settle(badName);
    EXPECT_EQ(badValue.failures, 1);
    EXPECT_EQ(badName.failures, 1);
    EXPECT_EQ(badValue.text, "");
    // The whole request is refused, rather than sent without the bad header.
    EXPECT_TRUE(server.Seen().empty());
    EXPECT_FALSE(capture.Contains("X-Injected"));
}

TEST_F(HttpManagerTest, OnlyHttpAndHttpsAreReached)
{
    Outcome outcome;
    // libcurl can read local files through such URLs when built with that support, so the manager
    // has to limit the schemes; a success here would hand over the content of a file.
    http.Get("file:///etc/hostname", outcome.Success(), outcome.Fail());
    Settle(outcome);
    EXPECT_EQ(outcome.successes, 0);
    EXPECT_EQ(outcome.failures, 1);
    EXPECT_EQ(outcome.text, "");
}

TEST_F(HttpManagerTest, ThrowingCallbackIsLoggedAndOthersStillRun)
{
    base::LogCapture capture;
    Outcome other;
    bool threw = false;
    // The flag is set before the throw, so the wait below can tell that the callback ran although
    // it never finished.
    http.Get(
        server.Url("/echo"), [&](const std::string&) { threw = true; throw std::runtime_error("boom"); },
        [](const std::string&) {});
    // This request shares the frames with the throwing one; an exception that escaped Update could
    // cost it its callback.
    http.Get(server.Url("/echo"), other.Success(), other.Fail());
    PumpUntil([&] { return threw && other.Calls() > 0; });
    EXPECT_TRUE(threw);
    EXPECT_EQ(other.successes, 1);
    EXPECT_TRUE(capture.Contains("HttpManager.callback.exception = " + server.Url("/echo") + " error:boom"));
}

TEST_F(HttpManagerTest, StoppedRequestRunsNoCallback)
{
    Outcome outcome;
    KorvelFramework::RoutineHandle handle = http.Get(server.Url("/slow"), outcome.Success(), outcome.Fail());
    EXPECT_TRUE(handle.IsRunning());
    // A few frames let the request get under way, so that Stop is tried on a running transfer and
    // not just on one waiting to begin.
    for (int i = 0; i < 5; ++i)
        http.Update();
    handle.Stop();
    EXPECT_FALSE(handle.IsRunning());
    // The stopped request leaves the count at once, with no further frame needed.
    EXPECT_EQ(http.InFlightCount(), 0u);
    // More frames give a late answer the chance to show itself as a callback.
    for (int i = 0; i < 20; ++i)
        http.Update();
    EXPECT_EQ(outcome.Calls(), 0);
}

TEST_F(HttpManagerTest, ManyRequestsEachGetExactlyOneCallback)
{
    constexpr int COUNT = 40;
    // Sized in advance because the callbacks keep the addresses of the elements, and a vector that
    // grew would move them.
    std::vector<Outcome> outcomes(COUNT);
    for (int i = 0; i < COUNT; ++i)
    {
        // Of every four requests one meets a 404, one a failure and two succeed, which makes 10,
        // 10 and 20 of the 40.
        const std::string path = i % 4 == 0 ? "/missing" : (i % 4 == 1 ? "/fail" : "/echo");
        http.Get(server.Url(path), outcomes[static_cast<std::size_t>(i)].Success(),
                 outcomes[static_cast<std::size_t>(i)].Fail(), std::nullopt, 2);
    }
    PumpUntil([&] { return http.InFlightCount() == 0; });
    // The frames after the last request would show a second callback for any of them.
    for (int i = 0; i < 20; ++i)
        http.Update();
    for (int i = 0; i < COUNT; ++i)
    {
        const Outcome& outcome = outcomes[static_cast<std::size_t>(i)];
        EXPECT_EQ(outcome.Calls(), 1) << i;
        EXPECT_EQ(outcome.successes, i % 4 >= 2 ? 1 : 0) << i;
    }
    // The 20 failing requests use both attempts and the 20 echoes one each, 40 + 20 = 60. The 404
    // answers are thus retried like the other failures.
    EXPECT_EQ(server.Seen().size(), static_cast<std::size_t>(COUNT / 2 * 2 + COUNT / 2));
}

TEST_F(HttpManagerTest, HeaderDumpMasksIdentifiers)
{
    base::LogCapture capture;
    Outcome outcome;
    // Identifiers are put in the query as well as in the headers, since both end up in the same
    // log line.
    http.Get(server.Url("/echo?orderSn=1&sign=deadbeef"), outcome.Success(), outcome.Fail(), StandardHeaders());
    Settle(outcome);
    // Order numbers and signs never reach the log.
    const std::string expectedUrl = server.Url("/echo?orderSn=***&sign=***");
    // The value of umid is empty yet shown as masked, so the dump does not tell whether it was
    // set; device, also empty, is printed as it is.
    EXPECT_TRUE(capture.Contains(
        "KVFM.HttpManager.Get.url = " + expectedUrl +
        R"( header:{"Content-Type":"application/json","channel":"7","platform":"android","umid":"***","uuid":"***",)"
        R"("device":"","openid":"***","userTag":"***"})"));
    // One attempt was allowed and used, so the count left is 0 on a success as well.
    EXPECT_TRUE(capture.Contains("KVFM.HttpManager.Get.done = " + expectedUrl + " result:ok: loop = 0"));
    EXPECT_FALSE(capture.Contains("o-secret"));
    EXPECT_FALSE(capture.Contains("deadbeef"));
}

TEST_F(HttpManagerTest, HeaderDumpIsSkippedWhileHostLoggingIsOff)
{
    base::LogCapture capture;
    base::Log::SetEnabled(false);
    Outcome outcome;
    http.Post4(server.Url("/echo"), "x", outcome.Success(), outcome.Fail(), StandardHeaders());
    Settle(outcome);
    // This fixture does not restore the switch in its TearDown, so logging is turned on again
    // here, before the checks.
    base::Log::SetEnabled(true);
    // The request itself must work the same whether or not anything is logged.
    EXPECT_EQ(outcome.successes, 1);
    EXPECT_TRUE(capture.Lines().empty());
}

namespace
{
TEST_F(HttpManagerTest, BackgroundSendsAreInFlightButNotAwaitedAndSaySoAsTheyFinish)
{
    std::vector<std::string> finished;
    // The manager is asked from inside the handler, where its answer concerns the request just
    // finishing. The URL is cut to its last part to leave out the port.
    engine::Subscription watching(http.requestFinished, [&](const std::string&, const std::string& url, int) {
        finished.push_back((http.FinishingBackground() ? "background " : "awaited ") + url.substr(url.rfind('/')));
    });
    Outcome tracking;
    Outcome login;
    {
        // Requests sent while this object lives are marked as background. The mark stays with the
        // request after the block ends, as the counts below show.
        const HttpManager::BackgroundSends background;
        // The one-second limit ends this request by time-out, well after the quick echo, which
        // fixes the order of the two entries.
        http.Get(server.Url("/slow"), tracking.Success(), tracking.Fail(), std::nullopt, 1, 1);
    }
    http.Get(server.Url("/echo"), login.Success(), login.Fail());
    EXPECT_EQ(http.InFlightCount(), 2u);
    EXPECT_EQ(http.AwaitedCount(), 1u);
    Settle(login);
    EXPECT_EQ(http.AwaitedCount(), 0u);
    EXPECT_EQ(http.InFlightCount(), 1u) << "the background send is still on its way";
    // The background request is also seen to its end here, as its callbacks refer to a local of
    // this test.
    Settle(tracking);
    EXPECT_EQ(finished, (std::vector<std::string>{"awaited /echo", "background /slow"}));
}
} // namespace

/*
 * Runs the curl transport with a library name that cannot be opened, so that sending, aborting and
 * polling can be checked without a network. Send only queues an attempt; its end is reported from
 * inside a later Poll, through the callback given to that call. The captured log shows when the
 * library is first looked for and how often the failure is mentioned.
 */
#include "framework/core/http/desktop/CurlTransport.h"

#include <gtest/gtest.h>

#include <map>

#include "base/Log.h"

using base::LogCapture;
using KorvelFramework::CurlTransport;
using KorvelFramework::HttpAttempt;
using KorvelFramework::HttpAttemptOutcome;
using KorvelFramework::HttpTransport;

namespace
{
HttpAttempt Get(const std::string& url)
{
    HttpAttempt attempt;
    attempt.method = "GET";
    attempt.url = url;
    attempt.maxAnswerBytes = 1024;
    return attempt;
}
} // namespace

// Without the network library every attempt fails on the next poll, said once in the log; the game goes
// on as with no server.
TEST(CurlTransportTest, WithoutTheLibraryEveryAttemptFailsAndTheLogSaysSoOnce)
{
    LogCapture log;
    CurlTransport transport("libcurl-not-installed.so.4");
    EXPECT_TRUE(log.Lines().empty()) << "nothing is opened before the first attempt";

    const HttpTransport::Id first = transport.Send(Get("http://127.0.0.1:9/a"));
    const HttpTransport::Id dropped = transport.Send(Get("http://127.0.0.1:9/b"));
    const HttpTransport::Id last = transport.Send(Get("http://127.0.0.1:9/c"));
    // The first Send tries to open the library and logs the failure; the two after it add no line.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("libcurl-not-installed.so.4"));
    EXPECT_TRUE(log.Contains("every request fails"));
    EXPECT_EQ(transport.Count(), 3u);

    // Three sent less one aborted leaves two reports, and the aborted id gets none.
    transport.Abort(dropped);
    std::map<HttpTransport::Id, HttpAttemptOutcome> ended;
    transport.Poll([&](HttpTransport::Id id, HttpAttemptOutcome outcome) { ended[id] = std::move(outcome); });
    ASSERT_EQ(ended.size(), 2u);
    for (const HttpTransport::Id id : {first, last})
    {
        // Checked before the lookups below, because indexing the map with a missing id would
        // insert an empty outcome.
        ASSERT_TRUE(ended.count(id));
        EXPECT_FALSE(ended[id].succeeded);
        EXPECT_EQ(ended[id].status, 0);
        EXPECT_EQ(ended[id].error, "the network library could not be opened");
    }
    EXPECT_EQ(transport.Count(), 0u);
    EXPECT_EQ(log.Lines().size(), 1u);
}

// A retry sent from a failure's report ends on the next poll, not within the same one.
TEST(CurlTransportTest, AnAttemptMadeByAReportEndsOnTheNextPoll)
{
    LogCapture log;
    CurlTransport transport("libcurl-not-installed.so.4");
    transport.Send(Get("http://127.0.0.1:9/a"));
    int reports = 0;
    const auto retry = [&](HttpTransport::Id, HttpAttemptOutcome) {
        // The limit keeps a broken Poll finite: if it ended retries within the same pass, reports
        // would reach 5 and fail the check instead of looping for ever.
        if (++reports < 5)
            transport.Send(Get("http://127.0.0.1:9/a"));
    };
    transport.Poll(retry);
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(transport.Count(), 1u);
    transport.Poll(retry);
    EXPECT_EQ(reports, 2);
}

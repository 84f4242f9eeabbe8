/*
 * Runs the archive manager against a scripted server and checks which writes are sent, kept or
 * replaced. Writes gather in a pool that is mirrored in the preferences; a flush sends them as one
 * batch, and a batch that fails returns to the pool. The version in the login data, compared with
 * the one stored under `VERSION_KEY`, decides whether a download must come first. Tests log in,
 * write, flush and call `Settle()` before they look at the requests; the last ones kill a forked
 * child and examine the save folder it leaves.
 */
#include "sdk/online/ArchivesManager.h"

#include <algorithm>
#include <csignal>
#include <functional>
#include <limits>
#include <span>

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "base/Log.h"
#include "base/codec/Ecryption.h"
#include "engine/core/SceneObject.h"
#include "sdk/core/SDKEvent.h"
#include "sdk/core/StoragerManager.h"
#include "sdk/platform/KVEditor.h"
#include "tests/sdk/SdkFixture.h"

namespace KorvelSDK
{
namespace
{
using KorvelFramework::Utility::Ecryption;
using Json = nlohmann::ordered_json;

constexpr const char* SAVE_GZIP = "/mini/archives/mongoSaveArchives";
constexpr const char* SAVE_TEXT = "/mini/archives/saveArchives";
constexpr const char* GET_GZIP = "/mini/archives/mongoGetArchives";
constexpr const char* GET_TEXT = "/mini/archives/getArchivesCategory";

// Sets up an editor SDK with archiving on, game version 3 and a server that accepts uploads on
// both channels. Its helpers decode what the server received and play out downloads and sudden
// ends of the process.
class ArchivesManagerTest : public sdktest::SdkFixture
{
protected:
    void SetUp() override
    {
        SdkFixture::SetUp();
        Server().Set(SAVE_GZIP, R"({"code":200,"msg":"ok","data":{}})");
        Server().Set(SAVE_TEXT, R"({"code":200,"msg":"ok","data":{}})");
        KVEditorConfig::IsArchive = true;
        KVEditorConfig::GameVersion = 3;
        editor = engine::SceneObject::Create("KorvelSDK")->AddComponent<KVEditor>();
        editor->Init();
        Manager().SetSDK(editor);
        // Must come before the first `Archives()` call: the factory set here decides which manager
        // `Instance()` makes, and `Archives()` casts it without a check.
        ArchivesManager::Install();
        Archives().Init();
    }

    void TearDown() override
    {
        SdkFixture::TearDown();
        // The factory outlives the fixture, so it is cleared to keep later tests from getting this
        // manager.
        IArchivesManager::SetFactory(nullptr);
    }

    ArchivesManager& Archives() { return static_cast<ArchivesManager&>(IArchivesManager::Instance()); }

    // Logs in with the archive version the server claims to hold. 0 means nothing newer than a
    // fresh device, so uploads may go at once; a number above the local version calls for a
    // download first.
    void LogIn(int archivesVersion)
    {
        DataStruct::LoginData data;
        data.archivesVersion = archivesVersion;
        editor->SetLoginData(data);
    }

    /// The batches the server received, as key -> Category text.
    std::vector<Json> Uploads(const char* path)
    {
        std::vector<Json> batches;
        for (const sdktest::Seen& seen : Server().Requests())
        {
            if (seen.target != path)
                continue;
            std::string text;
            // The gzip channel sends the batch itself as the body, while the text channel puts it
            // as Base64 into `archivesContent`. In both, each value of the batch is again JSON
            // text, so tests parse a second time to reach `t`, `k` and `v`.
            if (std::string(path) == SAVE_GZIP)
            {
                const auto* bytes = reinterpret_cast<const std::uint8_t*>(seen.body.data());
                EXPECT_TRUE(Ecryption::TryGunzip(std::span(bytes, seen.body.size()), text, 1u << 20));
            }
            else
            {
                text = Ecryption::Base64Decrypt(Json::parse(seen.body)["archivesContent"].get<std::string>());
            }
            batches.push_back(Json::parse(text));
        }
        return batches;
    }

    /// The last request whose path is `path`.
    sdktest::Seen Sent(const char* path)
    {
        sdktest::Seen found;
        // Compares only the start, so a target with a query such as `?gameVersion=3` is found too.
        // The loop runs on to the end to return the latest match, or an empty `Seen` if there is
        // none.
        for (const sdktest::Seen& seen : Server().Requests())
            if (seen.target.rfind(path, 0) == 0)
                found = seen;
        return found;
    }

    struct Download
    {
        // Counts the callbacks, so that a second answer to one request is noticed.
        int answers = 0;
        int status = -1;
        std::string message;
    };
    Download GetOnlineData()
    {
        Download download;
        // The callback writes to a local variable by reference, so this method must not return
        // while the request can still answer.
        Archives().GetOnlineData([&](int status, const std::string& message) {
            ++download.answers;
            download.status = status;
            download.message = message;
        });
        EXPECT_TRUE(RunUntil([&] { return download.answers > 0; }));
        // Keeps running after the first answer, so a repeated callback would still be counted.
        Settle();
        return download;
    }

    // Builds the text of one archived write: `Entry(1, "gems", 7)` gives {"t":1,"k":"gems","v":7}.
    // In these tests type 0 goes with text, 1 with whole numbers and 2 with floats.
    static std::string Entry(int t, const std::string& k, const Json& v)
    {
        return Json{{"t", t}, {"k", k}, {"v", v}}.dump();
    }

    /// A loopback port whose connections the kernel accepts and nobody ever answers: an upload sent
    /// there stays in flight.
    struct SilentServer
    {
        int socket = -1;
        int port = 0;
        SilentServer()
        {
            socket = ::socket(AF_INET, SOCK_STREAM, 0);
            // The port stays 0, which lets the kernel choose a free one; `getsockname` then tells
            // which, in network byte order.
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            ::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof(address));
            ::listen(socket, 16);
            socklen_t size = sizeof(address);
            ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &size);
            port = ntohs(address.sin_port);
        }
        ~SilentServer() { ::close(socket); }
        std::string Base() const { return "http://127.0.0.1:" + std::to_string(port) + "/"; }
    };

    /// Runs `play` in a child process on this test's save folder, then frames for a second of wall
    /// time (the preferences reach the disk; none with `framesBeforeKill` false), reports whether an upload is still in flight and keeps
    /// running until the parent kills it with SIGKILL. Afterwards the parent reads the child's save
    /// folder with a fresh archive manager. False when the child reported no upload in flight.
    bool KillDuringAnUpload(const std::function<void()>& play, bool framesBeforeKill = true)
    {
        int ready[2];
        if (::pipe(ready) != 0)
            return false;
        // The child gets its own copy of the manager, the login and the preferences in memory.
        // What `play` changes reaches the parent only through the save folder, or through requests
        // to a server that the parent runs.
        const pid_t child = ::fork();
        if (child < 0)
            return false;
        if (child == 0)
        {
            ::close(ready[0]);
            play();
            // Without frames the deadline has already passed when the loop first tests it, so not
            // a single frame runs before the report.
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(framesBeforeKill ? 1 : 0);
            while (std::chrono::steady_clock::now() < until)
            {
                Frames(1);
                KorvelFramework::HttpManager::Instance().Update();
                ::usleep(1000);
            }
            const char flying = Archives().InFlightCount() > 0 ? 'y' : 'n';
            [[maybe_unused]] const auto written = ::write(ready[1], &flying, 1);
            // The child must never leave this loop, or it would go on to run the rest of the test
            // as a second process.
            for (;;)
            {
                Frames(1);
                KorvelFramework::HttpManager::Instance().Update();
                ::usleep(1000);
            }
        }
        ::close(ready[1]);
        char flying = 0;
        // The parent has closed its own writing end, so a child that dies before reporting ends
        // this read with 0 bytes instead of blocking it for good.
        const bool told = ::read(ready[0], &flying, 1) == 1;
        ::close(ready[0]);
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        // Proves that the child was ended by a signal and did not exit by itself, which could have
        // saved data on the way out.
        EXPECT_TRUE(WIFSIGNALED(status));
        // The parent's own manager wrote nothing: it goes without touching the child's files.
        IArchivesManager::Shutdown();
        // The parent's preferences still hold the state from before the fork. They are read anew
        // from disk after the old manager is gone and before `Init()` rebuilds the pool from them.
        engine::Preferences::Reload();
        Archives().Init();
        return told && flying == 'y';
    }

    KVEditor* editor = nullptr;
};

TEST_F(ArchivesManagerTest, TheHundredthKeyUploadsAtOnceAndOneKeyWrittenOftenDoesNot)
{
    LogIn(0);
    // 150 writes, but a single distinct key: the threshold counts keys in the pool, not calls.
    for (int i = 0; i < 150; ++i)
        Archives().SetInt("same", i);
    Settle();
    EXPECT_TRUE(Uploads(SAVE_GZIP).empty());

    // 99 new keys and "same" make 100, which triggers the upload without a `Flash()`.
    for (int i = 0; i < 99; ++i)
        Archives().SetString("key" + std::to_string(i), "v");
    Settle();
    const std::vector<Json> batches = Uploads(SAVE_GZIP);
    ASSERT_EQ(batches.size(), 1u);
    EXPECT_EQ(batches[0].size(), 100u);
    // Only the last value of a key travels: 149 from the loop over 0 to 149.
    EXPECT_EQ(Json::parse(batches[0]["same"].get<std::string>()), Json::parse(Entry(1, "same", 149)));
    const sdktest::Seen sent = Sent(SAVE_GZIP);
    EXPECT_EQ(sent.Header("Content-Type"), "application/octet-stream");
    EXPECT_EQ(sent.Header("archivesVersion"), "1");
    EXPECT_EQ(sent.Header("gameVersion"), "3");
    // The stored number is the version of the next upload: a fresh device sends 1 and, once that
    // is accepted, stores 2.
    EXPECT_EQ(engine::Preferences::GetInt(ArchivesManager::VERSION_KEY), 2);
}

TEST_F(ArchivesManagerTest, ChannelOneSendsItsBatchAsBase64InsideTheEnvelope)
{
    SDKConfig::ArchivesChannel = 1;
    LogIn(0);
    Archives().SetFloat("volume", 0.5f);
    Archives().Flash();
    Settle();
    const std::vector<Json> batches = Uploads(SAVE_TEXT);
    ASSERT_EQ(batches.size(), 1u);
    EXPECT_EQ(Json::parse(batches[0]["volume"].get<std::string>()), Json::parse(Entry(2, "volume", 0.5)));
    const Json body = Json::parse(Sent(SAVE_TEXT).body);
    // This channel carries the versions as text members of the body, where the gzip channel uses
    // headers.
    EXPECT_EQ(body["archivesVersion"], "1");
    EXPECT_EQ(body["gameVersion"], "3");
}

TEST_F(ArchivesManagerTest, WithArchivingOffWritesArePooledAndNothingIsSent)
{
    KVEditorConfig::IsArchive = false;
    LogIn(0);
    Archives().SetInt("a", 1);
    RunFor(1.0);
    Archives().Flash();
    Settle();
    EXPECT_TRUE(Server().Requests().empty());
    // Neither a second of frames nor the explicit flush sent anything, but the write is held in
    // the mirror.
    EXPECT_NE(engine::Preferences::GetString(ArchivesManager::CACHE_KEY).find("\"a\""), std::string::npos);
}

// An upload the server did not take is announced with its endpoint and why, whatever the answer.
TEST_F(ArchivesManagerTest, ARejectedUploadIsAnnouncedWithItsReason)
{
    LogIn(0);
    std::vector<std::string> rejected;
    engine::Subscription heard(Manager().uploadRejected, [&](const std::string& endpoint, const std::string& reason) {
        rejected.push_back(endpoint + ": " + reason);
    });
    // Four answers that count as a refusal and a last one that is accepted, hence four reasons
    // below. An empty body gives the same reason with status 200 as with 503.
    const std::pair<std::string, int> answers[] = {
        {R"({"code":500,"msg":"busy"})", 200}, {"garbage", 200}, {"", 200}, {"", 503}, {R"({"code":200})", 200}};
    for (const auto& [answer, status] : answers)
    {
        Server().Set(SAVE_GZIP, answer, status);
        // The refused batch is back in the pool by now, so this write replaces the waiting value
        // of the same key.
        Archives().SetInt("coins", 10);
        Archives().Flash();
        Settle();
    }
    EXPECT_EQ(rejected, (std::vector<std::string>{"mini/archives/mongoSaveArchives: code 500",
                                                  "mini/archives/mongoSaveArchives: unreadable answer (7 bytes)",
                                                  "mini/archives/mongoSaveArchives: no answer text",
                                                  "mini/archives/mongoSaveArchives: no answer text"}));
    EXPECT_EQ(Archives().InFlightCount(), 0u);
}

TEST_F(ArchivesManagerTest, ABatchInFlightSurvivesARestartAndAFailedOneComesBackUnderNewerWrites)
{
    LogIn(0);
    Server().Set(SAVE_GZIP, R"({"code":500,"msg":"busy"})");
    Archives().SetInt("coins", 10);
    Archives().SetInt("level", 4);
    Archives().Flash();
    // Sent and unanswered: the mirror still holds it, so a kill now loses nothing.
    ASSERT_EQ(Archives().InFlightCount(), 1u);
    EXPECT_NE(engine::Preferences::GetString(ArchivesManager::CACHE_KEY).find("coins"), std::string::npos);
    // Written while the batch with coins 10 is under way. When that batch fails, level 4 returns
    // to the pool, but coins stays at the newer 11.
    Archives().SetInt("coins", 11);
    Settle();
    EXPECT_EQ(Archives().InFlightCount(), 0u);
    EXPECT_EQ(Archives().Pool().at("coins").v, 11);
    EXPECT_EQ(Archives().Pool().at("level").v, 4);
    // A refused upload does not advance the version.
    EXPECT_EQ(engine::Preferences::GetInt(ArchivesManager::VERSION_KEY, 0), 0);

    // A restart reads the whole pool back from its mirror.
    IArchivesManager::Shutdown();
    Archives().Init();
    EXPECT_EQ(Archives().Pool().size(), 2u);
    EXPECT_EQ(Archives().Pool().at("coins").v, 11);
}

TEST_F(ArchivesManagerTest, ARestartWhileAnUploadIsInFlightMergesItBack)
{
    LogIn(0);
    Archives().SetInt("coins", 10);
    Archives().Flash();
    ASSERT_EQ(Archives().InFlightCount(), 1u);
    IArchivesManager::Shutdown(); // the run ends before the answer
    // With the answer lost, the batch counts as pending again: the new manager takes it from the
    // mirror into its pool.
    Archives().Init();
    ASSERT_EQ(Archives().Pool().count("coins"), 1u);
    EXPECT_EQ(Archives().Pool().at("coins").v, 10);
}

TEST_F(ArchivesManagerTest, NoUploadWithoutLoginDataAndTheTimestampAloneSendsNothing)
{
    Archives().SetInt("coins", 1);
    Archives().Flash();
    Settle();
    EXPECT_TRUE(Server().Requests().empty());
    // Without login data the flush sends nothing and the write stays in the pool.
    EXPECT_EQ(Archives().Pool().size(), 1u);

    LogIn(0);
    Archives().Flash();
    Settle();
    ASSERT_EQ(Uploads(SAVE_GZIP).size(), 1u);
    // The accepted upload stamps its time through the store: that write waits for real ones.
    EXPECT_EQ(Archives().Pool().count(StoragerManager::StoredKey(ArchivesManager::LAST_TIME_KEY)), 1u);
    // The pool now holds just the time stamp. If that were enough for an upload, each accepted one
    // would write a new stamp and so cause the next.
    Archives().Flash();
    Settle();
    EXPECT_EQ(Uploads(SAVE_GZIP).size(), 1u);
}

TEST_F(ArchivesManagerTest, ALaterWriteOfAnotherTypeKeepsItsType)
{
    Archives().SetInt("name", 1);
    Archives().SetString("name", "Ada");
    // A key has one entry, and the later write replaces its type along with its value.
    EXPECT_EQ(Archives().Pool().at("name").t, ArchivesManager::String);
}

TEST_F(ArchivesManagerTest, TheStartUpDownloadRestoresANewerArchiveOnChannelOne)
{
    SDKConfig::ArchivesChannel = 1;
    // Local version 3 against 5 in the login data makes the download necessary.
    engine::Preferences::SetInt(ArchivesManager::VERSION_KEY, 3);
    LogIn(5);
    Archives().SetString("pending", "mine");
    Json content = Json::object();
    content["gems"] = Entry(1, "gems", 7);
    content["speed"] = Entry(2, "speed", 1.5);
    content["name"] = Entry(0, "name", "Ada");
    content["pending"] = Entry(0, "pending", "theirs");
    content["ArchivesManager_cache"] = Entry(0, "ArchivesManager_cache", "{}");
    // The map key and the `k` inside the entry disagree; nothing may be stored under "other".
    content["alias"] = Entry(0, "other", "x");
    Json answer = {{"code", 200}, {"msg", "ok"}};
    // Two layers of text: each entry is JSON text within the content, and the content as a whole
    // is Base64 within the answer.
    answer["data"] = {{"archivesVersion", 5}, {"archivesContent", Ecryption::Base64Encrypt(content.dump())}};
    Server().Set(GET_TEXT, answer.dump());

    const Download download = GetOnlineData();
    EXPECT_EQ(download.status, ArchivesManager::SUCCESS);
    EXPECT_EQ(download.message, "suc");
    EXPECT_EQ(engine::Preferences::GetInt("gems"), 7);
    EXPECT_FLOAT_EQ(engine::Preferences::GetFloat("speed"), 1.5f);
    EXPECT_EQ(engine::Preferences::GetString("name"), "Ada");
    // The archive is newer than this device: it replaces a write still waiting here.
    EXPECT_EQ(engine::Preferences::GetString("pending"), "theirs");
    // The replaced write leaves both the pool and its mirror, so neither a later flush nor a
    // restart can send it over the newer archive.
    EXPECT_EQ(Archives().Pool().count("pending"), 0u);
    EXPECT_EQ(engine::Preferences::GetString(ArchivesManager::CACHE_KEY).find("pending"), std::string::npos);
    EXPECT_FALSE(engine::Preferences::HasKey("other"));
    // The archive's version 5 plus one, ready for the next upload.
    EXPECT_EQ(engine::Preferences::GetInt(ArchivesManager::VERSION_KEY), 6);
    EXPECT_EQ(Sent(GET_TEXT).target, std::string(GET_TEXT) + "?gameVersion=3");
}

TEST_F(ArchivesManagerTest, ADeviceBehindTheServerDownloadsAtEachTriggerAndUploadsOnlyAfterASuccess)
{
    base::LogCapture log;
    LogIn(5);
    // A failing download leaves the device behind the server, the state in which uploads are held
    // back.
    Server().Set(GET_GZIP, "down", 500);
    EXPECT_EQ(GetOnlineData().status, ArchivesManager::FAIL);
    EXPECT_EQ(engine::Preferences::GetInt(ArchivesManager::VERSION_KEY, 0), 0);
    Archives().SetInt("level", 6);
    Archives().Flash();
    Settle();
    Archives().Flash();
    Settle();
    EXPECT_TRUE(Uploads(SAVE_GZIP).empty()) << "level 6 would be laid over the server's newer archive";
    // One request from `GetOnlineData()` and one from each of the two flushes.
    EXPECT_EQ(Server().RequestsTo(GET_GZIP).size(), 3u);
    EXPECT_TRUE(log.Contains("downloading it before uploading"));

    Json content = Json::object();
    content["level"] = Entry(1, "level", 7);
    content["gems"] = Entry(1, "gems", 500);
    const std::vector<std::uint8_t> bytes = Ecryption::GzipEncryptByte(Json{{"archivesVersion", 5}, {"archivesContent", content.dump()}}.dump());
    Server().Set(GET_GZIP, std::string(bytes.begin(), bytes.end()));
    int downloaded = 0;
    // Listeners run after the archive's values are stored, so the handler can merge: the archive
    // brings level 7, the device had 6, and the maximum 7 is written as a new pending value.
    engine::Subscription merged(SDKEvent::ArchiveDownloaded, [&] {
        ++downloaded;
        Archives().SetInt("level", std::max(engine::Preferences::GetInt("level"), 6));
    });
    // One flush does it all: it downloads, lets the listener merge and then uploads the result.
    Archives().Flash();
    Settle();
    EXPECT_EQ(downloaded, 1);
    EXPECT_EQ(engine::Preferences::GetInt("gems"), 500);
    // The merged values go up right after the download, at the version after the archive's.
    const std::vector<Json> batches = Uploads(SAVE_GZIP);
    ASSERT_EQ(batches.size(), 1u);
    EXPECT_EQ(Json::parse(batches[0]["level"].get<std::string>())["v"], 7);
    // The archive had version 5, so the upload goes out as 6, and its acceptance leaves 7 for the
    // next one.
    EXPECT_EQ(Sent(SAVE_GZIP).Header("archivesVersion"), "6");
    EXPECT_EQ(engine::Preferences::GetInt(ArchivesManager::VERSION_KEY), 7);
}

TEST_F(ArchivesManagerTest, AnUploadRefusedAsStaleIsKeptAndAnsweredWithADownload)
{
    LogIn(0);
    // The login data names version 0, so the upload is tried; only this refusal reveals that the
    // server holds version 9.
    Server().Set(SAVE_GZIP, R"({"code":409,"msg":"archive is newer on the server","data":{"archivesVersion":9}})");
    const std::vector<std::uint8_t> bytes = Ecryption::GzipEncryptByte(
        Json{{"archivesVersion", 9}, {"archivesContent", Json{{"gems", Entry(1, "gems", 40)}}.dump()}}.dump());
    Server().Set(GET_GZIP, std::string(bytes.begin(), bytes.end()));
    Archives().SetInt("coins", 3);
    Archives().Flash();
    Settle();
    // Two uploads are refused but one download is made: the second refusal names 9 again, which
    // the local version 10 has already passed.
    EXPECT_EQ(Server().RequestsTo(GET_GZIP).size(), 1u);
    EXPECT_EQ(engine::Preferences::GetInt("gems"), 40);
    EXPECT_EQ(engine::Preferences::GetInt(ArchivesManager::VERSION_KEY), 10) << "the archive's own version counts";
    // Still refused: the batch stays (newest values kept) for the next trigger.
    EXPECT_EQ(Uploads(SAVE_GZIP).size(), 2u);
    // The repeated upload carries the version gained from the download, 9 plus one.
    EXPECT_EQ(Sent(SAVE_GZIP).Header("archivesVersion"), "10");
    EXPECT_EQ(Archives().Pool().at("coins").v, 3);
}

TEST_F(ArchivesManagerTest, OneBatchIsInFlightAtATimeAndTheNextFollowsItsAcceptance)
{
    LogIn(0);
    Server().Set(SAVE_GZIP, R"({"code":200,"msg":"ok","data":{}})", 200, 200);
    Archives().SetInt("a", 1);
    Archives().Flash();
    Archives().SetInt("b", 2);
    // This flush finds a batch under way and sends nothing itself. "b" follows once the first
    // batch is accepted, without another flush.
    Archives().Flash();
    EXPECT_EQ(Archives().InFlightCount(), 1u);
    Settle();
    ASSERT_EQ(Uploads(SAVE_GZIP).size(), 2u);
    std::vector<std::string> versions;
    for (const sdktest::Seen& seen : Server().Requests())
        if (seen.target == SAVE_GZIP)
            versions.push_back(seen.Header("archivesVersion"));
    // The second batch is built after the first acceptance; sent side by side, both would have
    // carried version 1.
    EXPECT_EQ(versions, (std::vector<std::string>{"1", "2"}));
}

TEST_F(ArchivesManagerTest, ALocalVersionThatIsNoVersionIsRepairedToZeroOnce)
{
    // Values that cannot serve as a version: negative numbers, text, and the largest int, to which
    // one more cannot be added.
    const std::vector<std::function<void()>> stores = {
        [] { engine::Preferences::SetInt(ArchivesManager::VERSION_KEY, -2); },
        [] { engine::Preferences::SetInt(ArchivesManager::VERSION_KEY, std::numeric_limits<int>::min()); },
        [] { engine::Preferences::SetInt(ArchivesManager::VERSION_KEY, std::numeric_limits<int>::max()); },
        [] { engine::Preferences::SetString(ArchivesManager::VERSION_KEY, "seven"); },
    };
    for (const auto& store : stores)
    {
        base::LogCapture log;
        store();
        // The stored version is checked in `Init()`, so the manager has to be made anew after the
        // bad value is in place.
        IArchivesManager::Shutdown();
        Archives().Init();
        // The default of -1 tells a stored 0 from a missing key.
        EXPECT_EQ(engine::Preferences::GetInt(ArchivesManager::VERSION_KEY, -1), 0);
        EXPECT_TRUE(log.Contains("repaired to 0"));
        IArchivesManager::Shutdown();
        Archives().Init();
        // The second `Init()` finds the repaired 0 and logs nothing more, so the line appears once
        // over both starts.
        EXPECT_EQ(std::count_if(log.Lines().begin(), log.Lines().end(),
                                [](const std::string& line) { return line.find("repaired to 0") != std::string::npos; }),
                  1);
    }
    // One below the largest int is still a valid version and must survive `Init()` unchanged.
    engine::Preferences::SetInt(ArchivesManager::VERSION_KEY, 2147483646);
    IArchivesManager::Shutdown();
    Archives().Init();
    EXPECT_EQ(engine::Preferences::GetInt(ArchivesManager::VERSION_KEY), 2147483646);
    // Uploads go again: the repaired version is sent, and the top of the range stays within it.
    LogIn(0);
    Archives().SetInt("a", 1);
    Archives().Flash();
    Settle();
    EXPECT_EQ(Sent(SAVE_GZIP).Header("archivesVersion"), "2147483646");
    // At the top the version stays put after an accepted upload. One step further would be
    // 2147483647, which the next `Init()` would reset to 0.
    EXPECT_EQ(engine::Preferences::GetInt(ArchivesManager::VERSION_KEY), 2147483646);
}

TEST_F(ArchivesManagerTest, TheGzipChannelRestoresItsArchive)
{
    LogIn(2);
    Json content = Json::object();
    content["level"] = Entry(1, "level", 9);
    // Unlike the text channel, this one has no code, msg and data envelope: the version and the
    // content are the top level of the unpacked JSON.
    const Json data = {{"archivesVersion", 2}, {"archivesContent", content.dump()}};
    const std::vector<std::uint8_t> bytes = Ecryption::GzipEncryptByte(data.dump());
    Server().Set(GET_GZIP, std::string(bytes.begin(), bytes.end()));
    const Download download = GetOnlineData();
    EXPECT_EQ(download.status, ArchivesManager::SUCCESS);
    EXPECT_EQ(engine::Preferences::GetInt("level"), 9);
    // The archive's version 2 plus one.
    EXPECT_EQ(engine::Preferences::GetInt(ArchivesManager::VERSION_KEY), 3);
}

TEST_F(ArchivesManagerTest, EveryBadDownloadAnswersFailOnceAndKeepsTheLocalVersion)
{
    // Valid gzip and valid JSON with an empty content, so the failure comes from the content and
    // not from unpacking.
    const std::string gzipNull = [] {
        const auto bytes = Ecryption::GzipEncryptByte(R"({"archivesVersion":2,"archivesContent":""})");
        return std::string(bytes.begin(), bytes.end());
    }();
    struct Case
    {
        int channel;
        int status;
        std::string body;
        std::string message;
    };
    // An empty expected message means that the text is not compared; the status, the number of
    // answers and the version are checked in every case.
    const std::vector<Case> cases = {
        {1, 200, "not json", ""},
        {1, 200, R"({"code":500,"msg":"no"})", R"({"code":500,"msg":"no"})"},
        {1, 200, R"({"code":200,"data":{"archivesContent":"@@@"}})", ""},
        {1, 200, R"({"code":200,"data":{"archivesContent":"WzFd"}})", ""}, // Base64 of [1]: not a map
        {1, 500, "down", "down"},
        {2, 200, "not gzip", "jsonStr = null"},
        {2, 200, gzipNull, "archivesContent = null"},
        {2, 404, "", ""},
    };
    for (const Case& c : cases)
    {
        SDKConfig::ArchivesChannel = c.channel;
        // Local version 1 against 2 in the login data is set again for each case, so that each one
        // really asks for a download.
        engine::Preferences::SetInt(ArchivesManager::VERSION_KEY, 1);
        LogIn(2);
        Server().Set(c.channel == 1 ? GET_TEXT : GET_GZIP, c.body, c.status);
        SCOPED_TRACE(c.body);
        const Download download = GetOnlineData();
        // One answer and no more, whichever step of reading the download fails.
        EXPECT_EQ(download.answers, 1) << c.body;
        EXPECT_EQ(download.status, ArchivesManager::FAIL) << c.body;
        if (!c.message.empty())
        {
            EXPECT_EQ(download.message, c.message) << c.body;
        }
        EXPECT_EQ(engine::Preferences::GetInt(ArchivesManager::VERSION_KEY), 1) << c.body;
    }
}

TEST_F(ArchivesManagerTest, NoDownloadWithoutLoginDataOrWithACurrentArchive)
{
    // No login yet: the message says that no online data was obtained.
    EXPECT_EQ(GetOnlineData().message, "未获取到在线数据");
    engine::Preferences::SetInt(ArchivesManager::VERSION_KEY, 5);
    // Equal versions, 5 and 5, need no download, and the message says so. The callback still
    // answers, with FAIL, and no request is made.
    LogIn(5);
    const Download download = GetOnlineData();
    EXPECT_EQ(download.status, ArchivesManager::FAIL);
    EXPECT_EQ(download.message, "不需要读档");
    EXPECT_TRUE(Server().Requests().empty());
}

TEST_F(ArchivesManagerTest, AKillNineDuringAnUploadLosesNoWrite)
{
    SilentServer silent;
    // Set before the fork, so the child inherits the address and its upload stays unanswered.
    KorvelFramework::FrameworkConfig::BaseUrl = silent.Base();
    ASSERT_TRUE(KillDuringAnUpload([&] {
        LogIn(0);
        // Writes through the store land in the same pool as direct ones, but under the name that
        // `StoredKey` gives them, which is why the checks below look up two kinds of key.
        StoragerManager& store = KV::Storager();
        store.SetInt("coins", 10);
        store.SetString("skin", "red");
        Archives().SetInt("level", 4);
        Archives().Flash(); // sent; the server never answers
        store.SetInt("coins", 12);
        Archives().SetInt("stage", 2);
    }));
    const auto& pool = Archives().Pool();
    ASSERT_EQ(pool.count(StoragerManager::StoredKey("coins")), 1u);
    // The batch under way held 10, and 12 was written after it left.
    EXPECT_EQ(pool.at(StoragerManager::StoredKey("coins")).v, 12) << "the newer write wins";
    ASSERT_EQ(pool.count(StoragerManager::StoredKey("skin")), 1u);
    EXPECT_EQ(pool.at(StoragerManager::StoredKey("skin")).v, "red");
    ASSERT_EQ(pool.count("level"), 1u);
    EXPECT_EQ(pool.at("level").v, 4);
    ASSERT_EQ(pool.count("stage"), 1u);
    EXPECT_EQ(pool.at("stage").v, 2);
    // The fresh manager has no request of its own; the unanswered batch has become part of its
    // pool.
    EXPECT_EQ(Archives().InFlightCount(), 0u);
    EXPECT_EQ(engine::Preferences::GetInt(ArchivesManager::VERSION_KEY, 0), 0);
}

TEST_F(ArchivesManagerTest, AnUploadLeavesOnlyOnceItsBatchIsOnDisk)
{
    SilentServer silent;
    KorvelFramework::FrameworkConfig::BaseUrl = silent.Base();
    // Killed before any frame could flush the preferences: the batch is there all the same.
    ASSERT_TRUE(KillDuringAnUpload(
        [&] {
            LogIn(0);
            // 24 keys stay below the hundred that trigger an upload by themselves, so the flush is
            // what sends them.
            for (int i = 0; i < 24; ++i)
                Archives().SetInt("key" + std::to_string(i), i);
            // No frame runs between this call and the kill, so the flush itself must put the batch
            // on disk before the request leaves.
            Archives().Flash();
        },
        false));
    EXPECT_EQ(Archives().Pool().size(), 24u);
    EXPECT_EQ(Archives().Pool().at("key23").v, 23);
}

TEST_F(ArchivesManagerTest, AKillNineAfterAnAcceptedBatchKeepsItAcceptedAndTheRestPending)
{
    // The child's first upload has to reach the server living in the parent, which counts it after
    // the kill.
    Server();
    SilentServer silent;
    ASSERT_TRUE(KillDuringAnUpload([&] {
        LogIn(0);
        Archives().SetInt("gems", 5);
        Archives().Flash();
        Settle(); // accepted
        // Changed in the child alone, after the first batch was accepted: the second goes to the
        // silent server and stays under way.
        KorvelFramework::FrameworkConfig::BaseUrl = silent.Base();
        Archives().SetInt("coins", 10);
        Archives().Flash();
        Archives().SetInt("coins", 11);
    }));
    ASSERT_EQ(Server().RequestsTo(SAVE_GZIP).size(), 1u);
    const auto& pool = Archives().Pool();
    EXPECT_EQ(pool.count("gems"), 0u) << "an accepted write is not pending any more";
    ASSERT_EQ(pool.count("coins"), 1u);
    // The batch under way held 10; the write made after it wins here as well.
    EXPECT_EQ(pool.at("coins").v, 11);
    // The accepted batch went out as version 1 and left 2. The unanswered one does not move the
    // version.
    EXPECT_EQ(engine::Preferences::GetInt(ArchivesManager::VERSION_KEY, 0), 2);
}

} // namespace
} // namespace KorvelSDK

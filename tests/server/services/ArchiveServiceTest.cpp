/*
 * Drives the archive upload and download routes over HTTP, on SQLite and on PostgreSQL. A batch
 * goes up either as Base64 text in a JSON body or as gzip bytes with the versions in headers, and
 * comes back through either download. Both channels share one archive per player and game version.
 * An accepted upload at version n leaves the server holding n + 1, and one below the held version
 * is refused, so the order of saves within a test decides the numbers it expects.
 */
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

#include "base/codec/Ecryption.h"
#include "tests/server/ServerFixture.h"

namespace korvel::server::testing
{
namespace
{
using KorvelFramework::Utility::Ecryption;
using ArchiveServiceTest = ServerFixture;

/// A batch as the game sends it: key -> Category text.
std::string Batch(const std::vector<std::pair<std::string, nlohmann::ordered_json>>& values)
{
    // Starting from an explicit object makes an empty list dump as {} and not as null.
    nlohmann::ordered_json batch = nlohmann::ordered_json::object();
    for (const auto& [key, value] : values)
    {
        // The type code follows the JSON value: 0 for text, 1 for a whole number, 2 for anything
        // else, so 0.5 is sent as 2.
        const int type = value.is_string() ? 0 : value.is_number_integer() ? 1 : 2;
        // The entry is dumped to text before it is stored, so a batch is JSON text inside JSON.
        // Whoever reads a value back has to parse twice, first the batch and then the entry.
        batch[key] = nlohmann::ordered_json{{"t", type}, {"k", key}, {"v", value}}.dump();
    }
    return batch.dump();
}

// Sends a batch through the text channel. Both versions travel as decimal text inside the JSON
// body, and the batch itself is Base64.
httplib::Result SaveText(httplib::Client& client, const std::string& batch, std::int64_t version, int gameVersion = 1)
{
    const nlohmann::ordered_json body{{"archivesVersion", std::to_string(version)},
                                      {"gameVersion", std::to_string(gameVersion)},
                                      {"archivesContent", Ecryption::Base64Encrypt(batch)}};
    return client.Post("/mini/archives/saveArchives", body.dump(), "application/json");
}

// Sends a batch through the gzip channel. The body holds nothing but the compressed bytes, so the
// versions go in headers; the game version is fixed at 1.
httplib::Result SaveGzip(httplib::Client& client, const std::string& batch, std::int64_t version)
{
    const auto bytes = Ecryption::GzipEncryptByte(batch);
    httplib::Headers headers{{"archivesVersion", std::to_string(version)}, {"gameVersion", "1"}};
    return client.Post("/mini/archives/mongoSaveArchives", headers, std::string(bytes.begin(), bytes.end()),
                       "application/octet-stream");
}

/// The downloaded archive of channel 1: version and key -> Category.
std::pair<int, nlohmann::ordered_json> GetText(httplib::Client& client, int gameVersion = 1)
{
    const auto answer = client.Get("/mini/archives/getArchivesCategory?gameVersion=" + std::to_string(gameVersion));
    EXPECT_TRUE(answer && answer->status == 200);
    const auto body = nlohmann::ordered_json::parse(answer->body);
    EXPECT_EQ(body["code"], 200);
    const std::string content = Ecryption::Base64Decrypt(body["data"]["archivesContent"].get<std::string>());
    return {body["data"]["archivesVersion"].get<int>(), nlohmann::ordered_json::parse(content)};
}

TEST_P(ArchiveServiceTest, TextUploadComesBackFromBothChannelsWithNewerValuesWinning)
{
    KORVEL_START_SERVER();
    auto client = server->Client();
    ASSERT_EQ(Code(SaveText(client, Batch({{"kv_removedad", 1}, {"kv_name", "hole"}}), 1)), 200);
    ASSERT_EQ(Code(SaveText(client, Batch({{"kv_removedad", 0}, {"kv_volume", 0.5}}), 2)), 200);

    const auto [version, entries] = GetText(client);
    // The upload at 1 left version 2 on the server; the second upload, at 2, equals that version,
    // is accepted and leaves 3.
    EXPECT_EQ(version, 3);
    // Uploads merge by key: kv_name survives from the first batch, kv_volume is added by the
    // second, and kv_removedad takes the newer value 0.
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(nlohmann::ordered_json::parse(entries["kv_removedad"].get<std::string>())["v"], 0);
    EXPECT_EQ(nlohmann::ordered_json::parse(entries["kv_name"].get<std::string>())["v"], "hole");

    const auto gz = client.Get("/mini/archives/mongoGetArchives?gameVersion=1");
    ASSERT_EQ(Status(gz), 200);
    // The span only views the response body, so gz has to stay alive until the text is unpacked.
    const std::string text =
        Ecryption::GzipDecrypt(std::span(reinterpret_cast<const std::uint8_t*>(gz->body.data()), gz->body.size()));
    const auto data = nlohmann::ordered_json::parse(text);
    EXPECT_EQ(data["archivesVersion"], 3);
    // In this channel archivesContent is plain JSON text without Base64. Ordered JSON objects
    // compare equal only with their keys in the same order, so both downloads must list the
    // entries alike.
    EXPECT_EQ(nlohmann::ordered_json::parse(data["archivesContent"].get<std::string>()), entries);
}

TEST_P(ArchiveServiceTest, GzipUploadIsKeptPerPlayerAndGameVersion)
{
    KORVEL_START_SERVER();
    auto one = server->Client("player-one");
    auto two = server->Client("player-two");
    ASSERT_EQ(Code(SaveGzip(one, Batch({{"kv_cur_level", 7}}), 1)), 200);
    // Uploaded as gzip and read back as text: both channels reach the same archive.
    EXPECT_EQ(GetText(one).second.size(), 1u);
    EXPECT_EQ(GetText(two).second.size(), 0u);
    EXPECT_EQ(GetText(one, 2).second.size(), 0u);
    const auto login = one.Get("/mini/login/login?dataVersion=0&gameVersion=1&newArchiveVersion=1");
    // Login reports the held version as well: the upload at 1 left 2.
    EXPECT_EQ(Body(login)["data"]["archivesVersion"], 2);
}

TEST_P(ArchiveServiceTest, AnUploadBelowTheHeldVersionIsRefusedAndChangesNothing)
{
    KORVEL_START_SERVER();
    auto client = server->Client();
    EXPECT_EQ(Body(SaveText(client, Batch({{"level", 7}}), 5))["data"]["archivesVersion"], 6);
    // A second device still at version 2 has not seen version 6: it must download before it uploads.
    const auto stale = SaveText(client, Batch({{"level", 6}, {"gems", 54}}), 2);
    // A stale upload is refused inside an ordinary HTTP 200; the 409 is the code in the JSON body.
    // The answer also carries the held version 6.
    EXPECT_EQ(Status(stale), 200);
    EXPECT_EQ(Code(stale), 409);
    EXPECT_EQ(Body(stale)["msg"], "archive is newer on the server");
    EXPECT_EQ(Body(stale)["data"]["archivesVersion"], 6);
    // Version 5 was taken a moment ago, but the server now holds 6, so the gzip channel refuses it
    // too.
    EXPECT_EQ(Code(SaveGzip(client, Batch({{"level", 6}}), 5)), 409);
    auto [version, entries] = GetText(client);
    EXPECT_EQ(version, 6);
    EXPECT_EQ(entries.size(), 1u);
    EXPECT_EQ(nlohmann::ordered_json::parse(entries["level"].get<std::string>())["v"], 7);
    // The device at the held version, or one that jumped ahead, is taken.
    EXPECT_EQ(Body(SaveText(client, Batch({{"level", 8}}), 6))["data"]["archivesVersion"], 7);
    // The server holds 7 here. A jump to 9 is accepted and stored as 10, so versions need not be
    // consecutive.
    EXPECT_EQ(Body(SaveGzip(client, Batch({{"level", 9}}), 9))["data"]["archivesVersion"], 10);
}

TEST_P(ArchiveServiceTest, VersionsStayWithinTheClientsIntAndAreStoredExactly)
{
    KORVEL_START_SERVER();
    auto client = server->Client();
    const auto entry = Batch({{"k", 1}});
    // The highest version an upload may carry. The server stores one more, 2147483647, which is
    // the largest value of a 32-bit int.
    constexpr std::int64_t top = 2147483646; // 2^31 - 2
    const auto login = [&] {
        return Body(client.Get("/mini/login/login?dataVersion=0&gameVersion=1&newArchiveVersion=1"))["data"]["archivesVersion"];
    };
    ASSERT_EQ(Code(SaveText(client, entry, top)), 200);
    EXPECT_EQ(server->Value("SELECT version FROM archive_versions"), "2147483647");
    EXPECT_EQ(login(), 2147483647);
    // One past the limit would be stored as 2^31 and no longer fit the client's int. 2^53 is where
    // a double stops holding every whole number exactly, the 64-bit maximum has no successor in
    // its type, and -1 lies below the range.
    for (const std::int64_t outside : {top + 1, std::int64_t{1} << 53, std::numeric_limits<std::int64_t>::max(),
                                       std::int64_t{-1}})
    {
        const auto answer = SaveText(client, entry, outside);
        EXPECT_EQ(Status(answer), 400) << outside;
        EXPECT_EQ(Body(answer)["msg"], "archivesVersion is outside 0..2147483646") << outside;
        EXPECT_EQ(Code(SaveGzip(client, entry, outside)), 400) << outside;
    }
    // The table, the download and the login answer must all still show the version from before the
    // refused uploads.
    EXPECT_EQ(server->Value("SELECT version FROM archive_versions"), "2147483647");
    EXPECT_EQ(GetText(client).first, 2147483647);
    EXPECT_EQ(login(), 2147483647);
}

TEST_P(ArchiveServiceTest, MalformedUploadsAre400sAndChangeNothing)
{
    KORVEL_START_SERVER();
    auto client = server->Client();
    ASSERT_EQ(Code(SaveText(client, Batch({{"kept", 1}}), 1)), 200);
    // One sound entry and one broken entry share a batch, which shows that an upload is taken
    // whole or not at all: fresh must not turn up in the archive afterwards. The broken entry's
    // type 7 is none of the codes that Batch writes.
    nlohmann::ordered_json halfBad = nlohmann::ordered_json::parse(Batch({{"fresh", 2}}));
    halfBad["broken"] = "{\"t\":7,\"k\":\"broken\",\"v\":1}";
    const auto expect400 = [](const httplib::Result& answer, const char* what) {
        EXPECT_EQ(Status(answer), 400) << what;
        EXPECT_EQ(Code(answer), 400) << what;
    };
    expect400(client.Post("/mini/archives/saveArchives", "{{{", "application/json"), "not json");
    expect400(client.Post("/mini/archives/saveArchives",
                          R"({"archivesVersion":"1","gameVersion":"1","archivesContent":"@@@"})", "application/json"),
              "not base64");
    // The server already holds version 2, so this upload at 1 is stale as well. The expected
    // answer is 400 and not 409: a malformed batch is reported ahead of an old version.
    expect400(SaveText(client, halfBad.dump(), 1), "bad entry");
    expect400(SaveText(client, R"({"k":"plain text"})", 1), "category not an object");
    expect400(client.Post("/mini/archives/saveArchives",
                          nlohmann::ordered_json{{"gameVersion", "1"}, {"archivesContent", Ecryption::Base64Encrypt("{}")}}.dump(),
                          "application/json"),
              "no version");
    expect400(client.Post("/mini/archives/mongoSaveArchives", {{"archivesVersion", "1"}, {"gameVersion", "1"}},
                          "plain bytes", "application/octet-stream"),
              "not gzip");
    // The body is valid gzip around a valid empty batch, which leaves the absent headers as the
    // reason for the 400.
    const auto empty = Ecryption::GzipEncryptByte("{}");
    expect400(client.Post("/mini/archives/mongoSaveArchives", std::string(empty.begin(), empty.end()),
                          "application/octet-stream"),
              "gzip without headers");
    const auto [version, entries] = GetText(client);
    // Still the 2 left by the one accepted upload at version 1.
    EXPECT_EQ(version, 2);
    EXPECT_EQ(entries.size(), 1u);
    EXPECT_TRUE(entries.contains("kept"));
    EXPECT_EQ(Status(client.Get("/mini/archives/getArchivesCategory?gameVersion=x")), 400);
}

// Runs each test above once per backend; the value reaches the fixture as the test parameter.
INSTANTIATE_TEST_SUITE_P(Backends, ArchiveServiceTest, ::testing::Values("sqlite", "postgresql"), BackendName);

} // namespace
} // namespace korvel::server::testing

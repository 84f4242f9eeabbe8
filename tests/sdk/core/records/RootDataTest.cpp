/*
 * Covers the code, msg and data envelope of server answers: reading it into a record, taking just
 * its code from the text, and building the text. Malformed input ends in a failed result with
 * default members or an error, so callers need no exception handling for it.
 */
#include "sdk/core/records/RootData.h"

#include <gtest/gtest.h>

using KorvelSDK::DataStruct::RootData;

TEST(RootDataTest, ReadsTheEnvelopeAndToleratesOddMembers)
{
    RootData ok;
    ASSERT_TRUE(KorvelSDK::DataStruct::ParseRecord(R"({"code":200,"msg":"ok","data":{"time":1700000000}})", ok));
    EXPECT_EQ(ok.code, 200);
    EXPECT_EQ(ok.msg, "ok");
    EXPECT_EQ(ok.data["time"], 1700000000);

    // A server that sends the wrong types gives a non-success envelope, not an exception.
    RootData odd;
    // The code is text here, not a number, so reading fails and the members keep their defaults.
    EXPECT_FALSE(KorvelSDK::DataStruct::ParseRecord(R"({"code":"200","msg":5})", odd));
    EXPECT_EQ(odd.code, 0);
    EXPECT_EQ(odd.msg, "");
    EXPECT_TRUE(odd.data.is_null());

    nlohmann::json written = KorvelSDK::DataStruct::WriteRecord(ok);
    // `nlohmann::json` sorts its keys, which puts data before msg; `Text` below keeps the order
    // code, msg, data.
    EXPECT_EQ(written.dump(), R"({"code":200,"data":{"time":1700000000},"msg":"ok"})");
}

TEST(RootDataTest, TheCodeOfAnAnswerIsReadAloneAndTheTextKeepsItsOrder)
{
    struct Case
    {
        const char* text;
        std::optional<int> code;
    };
    // The first case has a msg of the wrong type and still yields 200, since only the code is
    // looked at.
    for (const Case& c : {Case{R"({"code":200,"msg":5})", 200}, Case{R"({"code":409})", 409},
                          Case{R"({"code":"200"})", std::nullopt}, Case{R"({"msg":"no code"})", std::nullopt},
                          Case{"[200]", std::nullopt}, Case{"not json", std::nullopt}})
    {
        const base::Result<int> code = RootData::CodeOf(c.text);
        EXPECT_EQ(code.value, c.code) << c.text;
        // An error text is present exactly when there is no code.
        EXPECT_EQ(code.error.empty(), c.code.has_value()) << c.text;
    }
    EXPECT_EQ(RootData::Text(409, "stale", nlohmann::ordered_json{{"archivesVersion", 9}}),
              R"({"code":409,"msg":"stale","data":{"archivesVersion":9}})");
    // The byte 0xFF is not valid UTF-8, on which a default `dump()` would throw; it is replaced by
    // U+FFFD, the bytes EF BF BD.
    EXPECT_EQ(RootData::Text(200, std::string("bad \xff byte"), nullptr), "{\"code\":200,\"msg\":\"bad \xEF\xBF\xBD byte\",\"data\":null}");
}

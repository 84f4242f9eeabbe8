/*
 * Checks the conversion between JSON text and the SDK's records in both directions. ParseRecord
 * fills a record from text and reports the path of the first wrong value; RecordText writes a
 * record back with its fields in a fixed order. The tests cover defaults for absent keys, null,
 * maps that keep their order, and round trips. They also check that a refused text leaves the
 * record untouched.
 */
#include <gtest/gtest.h>

#include "sdk/core/DataStruct.h"

namespace KorvelSDK::DataStruct
{
namespace
{
TEST(DataStruct, LoginAnswerFillsDefaultsForWhatTheServerLeftOut)
{
    LoginRepon answer;
    // Covers three kinds of key at once: present ones, absent ones that fall back to a default,
    // and "unknown", which is passed over whatever its type.
    const base::Result<> result = ParseRecord(
        R"({"code":200,"msg":"ok","data":{"archivesVersion":2,"userTag":"t","extra":{"x":1},
            "gameConfig":{"isbn":"ISBN 1","trackNum":"50","ad_icon":1,"isVerified":true,"unknown":[1,2],
                          "gameCustom":{"b":"2","a":"1"},"opSpotNew":{"tempADScale":0.5}}}})",
        answer);
    ASSERT_TRUE(result.Ok()) << result.error;
    EXPECT_EQ(answer.code, 200);
    ASSERT_TRUE(answer.data && answer.data->gameConfig);
    const GameConfig& config = *answer.data->gameConfig;
    EXPECT_EQ(answer.data->archivesVersion, 2);
    EXPECT_EQ(config.isbn, "ISBN 1");
    EXPECT_EQ(config.ad_icon, 1);
    EXPECT_TRUE(config.isVerified);
    // Plain fields take their default when the key is absent; nested records stay without a value,
    // so callers have to test them before use.
    EXPECT_EQ(config.refreshBannerTime, 30);
    EXPECT_FALSE(config.ad_interval.has_value());
    EXPECT_FALSE(answer.data->adConfig.has_value());
    EXPECT_FLOAT_EQ(config.opSpotNew->tempADScale, 0.5f);
    ASSERT_TRUE(config.gameCustom);
    // Order counts in this comparison: "b" stays ahead of "a" as in the text, which a sorted map
    // would not keep.
    EXPECT_EQ(*config.gameCustom, (RecordMap{{"b", "2"}, {"a", "1"}}));
    EXPECT_EQ(*FindInMap(*config.gameCustom, "a"), "1");

    SpotOnlineData spacing;
    ASSERT_TRUE(ParseRecord(R"({"rate":7})", spacing));
    EXPECT_EQ(spacing.interval, 15);
    EXPECT_EQ(spacing.pause, 4);
    EXPECT_EQ(spacing.rate, 7);
    EXPECT_EQ(spacing.result, 2);
    EXPECT_EQ(spacing.resume, 30);
    EXPECT_FALSE(spacing.rates.has_value());

    // The entries of a list get defaults one by one: the first names no rate and gets 3, the
    // second names no name and keeps its own rate of 4.
    ASSERT_TRUE(ParseRecord(R"({"rates":[{"name":"pause"},{"rate":4,"index":2}]})", spacing));
    ASSERT_EQ(spacing.rates->size(), 2u);
    EXPECT_EQ((*spacing.rates)[0].rate, 3);
    EXPECT_EQ((*spacing.rates)[0].index, 1);
    EXPECT_EQ((*spacing.rates)[1].rate, 4);

    UserAdRule rule;
    ASSERT_TRUE(ParseRecord("{}", rule));
    EXPECT_EQ(rule.new_user_ad_time, 24);
    EXPECT_EQ(rule.old_user_ad, 1);
}

TEST(DataStruct, ObjectsOfRecordsKeepTheirKeysInOrder)
{
    DubsidyRepon answer;
    // Lists the fields in the order they are written, because the text is compared whole after the
    // round trip. "600" stands before "10", which is neither numeric nor alphabetical order, so
    // only a map that keeps the order of the text can pass.
    const char* text =
        R"({"msg":"","code":200,"data":{"msg":"","code":200,"data":{"hasSubsidy":true,)"
        R"("subsidyLevels":{"600":{"buyQuantity":1,"subsidyType":"","subsidyMoney":0,"money":60,"subsidyRatioId":0,)"
        R"("subsidyAfterMoney":10,"ratio":0.5},"10":{"buyQuantity":0,"subsidyType":"","subsidyMoney":0,"money":0,)"
        R"("subsidyRatioId":0,"subsidyAfterMoney":0,"ratio":0.0}}}}})";
    ASSERT_TRUE(ParseRecord(text, answer));
    const auto& levels = *answer.data->data->subsidyLevels;
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[0].first, "600");
    EXPECT_EQ(FindInMap(levels, "600")->subsidyAfterMoney, 10);
    EXPECT_EQ(RecordText(answer), text);
    // A map key becomes part of the error path just like a field name, so the message leads to the
    // one wrong level.
    EXPECT_EQ(ParseRecord(R"({"data":{"data":{"subsidyLevels":{"600":{"money":"x"}}}}})", answer).error,
              "data.data.subsidyLevels.600.money: expected a whole number");
}

// null is accepted and not treated as a wrong type. Text fields have no absent state and become
// "", while records and lists end up without a value.
TEST(DataStruct, NullLeavesTextEmptyAndRecordsAbsent)
{
    LoginData data;
    ASSERT_TRUE(ParseRecord(R"({"userTag":null,"gameConfig":null,"adConfig":{"bid":null,"spoid":["a","b"]}})", data));
    EXPECT_EQ(data.userTag, "");
    EXPECT_FALSE(data.gameConfig);
    EXPECT_FALSE(data.adConfig->bid);
    EXPECT_EQ(*data.adConfig->spoid, (std::vector<std::string>{"a", "b"}));
}

// The three spellings differ only in case and underscore, so keys must be matched exactly; a
// looser match would let one value overwrite another.
TEST(DataStruct, OpenIdUnderEachOfItsThreeKeysLandsInItsOwnField)
{
    Code2SessionData data;
    ASSERT_TRUE(ParseRecord(R"({"openid":"a","openId":"b","open_id":"c","errcode":3})", data));
    EXPECT_EQ(data.openid, "a");
    EXPECT_EQ(data.openId, "b");
    EXPECT_EQ(data.open_id, "c");
    EXPECT_EQ(data.errcode, 3);
}

TEST(DataStruct, WritingKeepsTheFieldOrderAndReadsBackTheSame)
{
    GoodsData goods;
    goods.transactionId = "t";
    goods.name = "Gems";
    goods.price = 0.1f;
    goods.actionId = 7;
    // The price is held as a float but written as 0.1. Widened to double first it would come out
    // as 0.10000000149011612.
    EXPECT_EQ(RecordText(goods),
              R"({"price":0.1,"actionId":7,"name":"Gems","orderId":"","receipt":"","transactionId":"t"})");

    LoginRepon answer;
    answer.code = 200;
    // Each emplace creates the next nested record, ending in a list of two entries that hold
    // nothing but defaults.
    answer.data.emplace().gameConfig.emplace().ad_interval.emplace().rates.emplace(2);
    answer.data->gameConfig->gameCustom = RecordMap{{"z", "1"}, {"a", "2"}};
    const std::string text = RecordText(answer);
    EXPECT_NE(text.find(R"("gameCustom":{"z":"1","a":"2"})"), std::string::npos);
    EXPECT_NE(text.find(R"("adConfig":null)"), std::string::npos);
    LoginRepon back;
    ASSERT_TRUE(ParseRecord(text, back));
    // Comparing the two texts covers all the written fields at once, including the absent records,
    // which are written as null and must read back as absent.
    EXPECT_EQ(RecordText(back), text);
    EXPECT_EQ(back.data->gameConfig->ad_interval->rates->size(), 2u);
}

TEST(DataStruct, WrongTypeNamesTheFieldAndLeavesTheRecordAsItWas)
{
    struct Case
    {
        const char* text;
        const char* error;
    };
    // Values are not converted: "200" and 2.5 are refused for a whole number, and 1 is refused for
    // a boolean. 4294967296 is 2 to the 32nd, one more than even an unsigned 32-bit number holds.
    // List positions in a path count from 0, so rates[1] is the second entry. An error at the top
    // level has no path in front.
    const Case cases[] = {
        {R"({"code":"200"})", "code: expected a whole number"},
        {R"({"code":2.5})", "code: expected a whole number"},
        {R"({"code":4294967296})", "code: whole number out of range"},
        {R"({"msg":3})", "msg: expected a string"},
        {R"({"data":[]})", "data: expected an object"},
        {R"({"data":{"gameConfig":{"trackNum":100}}})", "data.gameConfig.trackNum: expected a string"},
        {R"({"data":{"gameConfig":{"isVerified":1}}})", "data.gameConfig.isVerified: expected true or false"},
        {R"({"data":{"gameConfig":{"ad_interval":{"rates":[{},{"rate":"x"}]}}}})",
         "data.gameConfig.ad_interval.rates[1].rate: expected a whole number"},
        {R"({"data":{"gameConfig":{"ad_interval":{"rates":{}}}}})", "data.gameConfig.ad_interval.rates: expected an array"},
        {R"({"data":{"gameConfig":{"gameCustom":{"a":1}}}})", "data.gameConfig.gameCustom.a: expected a string"},
        {R"({"data":{"adConfig":{"bid":[1]}}})", "data.adConfig.bid[0]: expected a string"},
        {R"([1])", "expected an object"},
    };
    for (const Case& c : cases)
    {
        LoginRepon answer;
        // Set beforehand, so that a parser which cleared or partly filled the record before
        // failing would be noticed.
        answer.msg = "kept";
        const base::Result<> result = ParseRecord(c.text, answer);
        EXPECT_EQ(result.error, c.error) << c.text;
        EXPECT_EQ(answer.msg, "kept") << c.text;
    }
    LoginRepon answer;
    const base::Result<> broken = ParseRecord("{\"code\":", answer);
    EXPECT_FALSE(broken.Ok());
    // rfind with position 0 asks whether the text starts this way. The rest of the message is left
    // open, as it holds the details of the syntax error.
    EXPECT_EQ(broken.error.rfind("not valid JSON (", 0), 0u) << broken.error;
    // An answer nested past the bound is refused before it becomes a value anything copies.
    const base::Result<> deep =
        ParseRecord("{\"code\": 200, \"data\": " + std::string(100000, '[') + std::string(100000, ']') + "}", answer);
    // The brackets are balanced, so the text is valid JSON and only its depth makes it fail.
    EXPECT_EQ(deep.error, "nested deeper than 64 levels");
}
} // namespace
} // namespace KorvelSDK::DataStruct

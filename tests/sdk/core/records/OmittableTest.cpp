/*
 * Checks records with optional members in two directions: written as a whole, where an absent
 * member leaves no key, and laid over an existing JSON object, where the members already there
 * keep their places.
 */
#include "sdk/core/records/Omittable.h"

#include <gtest/gtest.h>

#include "sdk/core/records/AnalyticsEventStamp.h"
#include "sdk/core/records/BIEvent.h"
#include "sdk/core/records/RecordJson.h"

namespace
{
using namespace KorvelSDK::DataStruct;

TEST(OmittableTest, AnAbsentMemberIsLeftOutAndAPresentOneWrittenInItsPlace)
{
    BIEvent event{"$login", 1700000000123, 7, "wifi", "1.2.0"};
    // `props`, `episode` and `level` are unset and leave no key, while `$conf_version` is written
    // with its default 0.
    EXPECT_EQ(RecordText(event), R"({"$action":"$login","$time":1700000000123,"$seq":7,"$network_type":"wifi",)"
                                 R"("$app_version":"1.2.0","$conf_version":0})");

    event.props = RecordMap{{"b", "2"}, {"a", "1"}};
    // Presence decides, not the value: an episode of 0 is written.
    event.episode = 0;
    EXPECT_EQ(RecordText(event), R"({"$action":"$login","$time":1700000000123,"$seq":7,"$network_type":"wifi",)"
                                 R"("$app_version":"1.2.0","$conf_version":0,"$props":{"b":"2","a":"1"},"episode":0})");

    // Read back, a missing key and null both leave the member absent.
    BIEvent read;
    ASSERT_TRUE(ReadRecord(WriteRecord(event), read));
    ASSERT_TRUE(read.props && read.episode);
    EXPECT_EQ(*read.props, *event.props);
    EXPECT_EQ(*read.episode, 0);
    EXPECT_FALSE(read.level);
    ASSERT_TRUE(ParseRecord(R"({"level":null})", read));
    EXPECT_FALSE(read.level);
}

TEST(OmittableTest, WritingIntoAnObjectKeepsItsMembersWhereTheyStand)
{
    nlohmann::ordered_json event = {{"type", "x"}, {"eventName", "given"}, {"level", 3}};
    AnalyticsEventStamp stamp;
    stamp.dataTime = "2024-05-01 12:00:00";
    stamp.gameVersion = 4;
    // `type` is overwritten where it stands, `eventName` stays "given" because the stamp has none,
    // `level` is untouched, and the new members follow at the end.
    WriteInto(stamp, event);
    EXPECT_EQ(event.dump(), R"({"type":"1","eventName":"given","level":3,"DataTime":"2024-05-01 12:00:00",)"
                            R"("gameversion":4,"mode":"2","originNum":"1","num":"1"})");

    nlohmann::ordered_json unnamed = nlohmann::ordered_json::object();
    // Once the stamp has a name of its own it is written, ahead of the other members.
    stamp.eventName = "named";
    WriteInto(stamp, unnamed);
    EXPECT_EQ(unnamed.begin().key(), "eventName");
    EXPECT_EQ(unnamed["eventName"], "named");
}
} // namespace

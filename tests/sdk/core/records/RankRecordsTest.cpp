/*
 * Reads a province record whose sums of 5000000000 exceed the int limit of 2147483647 and writes
 * it back, with the members the input lacked appearing as 0.
 */
#include "sdk/core/records/RankRecords.h"

#include <gtest/gtest.h>

#include "sdk/core/records/RecordJson.h"

namespace
{
TEST(RankRecordsTest, AProvinceSumBeyondAnIntIsReadAndWrittenInTheServersOrder)
{
    KorvelSDK::ProvinceRankData province;
    ASSERT_TRUE(KorvelSDK::DataStruct::ParseRecord(R"({"count":2,"sum":5000000000,"list":[],"sortSum":5000000000})", province));
    EXPECT_EQ(province.sortSum, 5000000000);
    EXPECT_EQ(KorvelSDK::DataStruct::RecordText(province),
              R"({"virtualSum":0,"count":2,"sum":5000000000,"list":[],"virtualCount":0,"sortCount":0,"sortSum":5000000000})");
}
} // namespace

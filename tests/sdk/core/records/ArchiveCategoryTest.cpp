/*
 * Pins down how one archived write, a type `t`, a key `k` and a value `v`, is read, checked,
 * written and converted. `Problem` fills the write or names what is wrong, `Read` gives only
 * success or failure, and the value getters refuse what does not fit the requested type.
 */
#include "sdk/core/records/ArchiveCategory.h"

#include <gtest/gtest.h>

namespace
{
using KorvelSDK::DataStruct::ArchiveCategory;
using Json = nlohmann::ordered_json;

TEST(ArchiveCategoryTest, AWriteIsReadFromItsObjectOrItsTextAndWrittenInItsOrder)
{
    struct Case
    {
        Json entry;
        const char* problem;
    };
    // `Json(R"(...)")` makes a JSON string that holds the text, while `Json::parse` makes the
    // object itself; both forms are accepted. A null `v` counts as a value, but a missing one does
    // not.
    const Case cases[] = {
        {Json::parse(R"({"t":1,"k":"coins","v":7})"), nullptr},
        {Json(R"({"v":"x","k":"name","t":0})"), nullptr},
        {Json::parse(R"({"t":2,"k":"volume","v":null})"), nullptr},
        {Json::parse(R"({"t":3,"k":"coins","v":7})"), "has a type other than 0, 1 or 2"},
        {Json::parse(R"({"t":-1,"k":"coins","v":7})"), "has a type other than 0, 1 or 2"},
        {Json::parse(R"({"t":1,"k":"coins"})"), "is not a Category {t, k, v}"},
        {Json::parse(R"({"t":"1","k":"coins","v":7})"), "is not a Category {t, k, v}"},
        {Json::parse(R"({"t":1,"k":null,"v":7})"), "is not a Category {t, k, v}"},
        {Json("not json"), "is not a Category {t, k, v}"},
        {Json::parse("[1]"), "is not a Category {t, k, v}"},
    };
    for (const Case& c : cases)
    {
        // Filled beforehand, so an entry that is refused after being partly copied would show in
        // `k`.
        ArchiveCategory category{ArchiveCategory::Float, "kept", 1};
        const char* problem = ArchiveCategory::Problem(c.entry, category);
        EXPECT_EQ(problem ? std::string(problem) : "", c.problem ? std::string(c.problem) : "") << c.entry.dump();
        if (problem)
        {
            EXPECT_EQ(category.k, "kept") << "a refused entry leaves the write as it was";
        }
    }
    ArchiveCategory read;
    ASSERT_TRUE(ArchiveCategory::Read(Json(R"({"v":"x","k":"name","t":0})"), read));
    // The members arrived as v, k, t and leave as t, k, v.
    EXPECT_EQ(read.Text(), R"({"t":0,"k":"name","v":"x"})");
}

TEST(ArchiveCategoryTest, ValuesConvertToTheirPreferenceTypesWithinRange)
{
    int whole = 0;
    float number = 0.0f;
    EXPECT_TRUE((ArchiveCategory{ArchiveCategory::Int, "a", "12"}.IntValue(whole)));
    EXPECT_EQ(whole, 12);
    // Text converts only as a whole: "12" gives 12, but the trailing x spoils it.
    EXPECT_FALSE((ArchiveCategory{ArchiveCategory::Int, "a", "12x"}.IntValue(whole)));
    // 3e9 lies above 2147483647, the largest int.
    EXPECT_FALSE((ArchiveCategory{ArchiveCategory::Int, "a", 3e9}.IntValue(whole)));
    EXPECT_TRUE((ArchiveCategory{ArchiveCategory::Float, "a", 7}.FloatValue(number)));
    EXPECT_EQ(number, 7.0f);
    EXPECT_FALSE((ArchiveCategory{ArchiveCategory::Float, "a", 1e300}.FloatValue(number)));
    EXPECT_EQ((ArchiveCategory{ArchiveCategory::String, "a", 5}.TextValue()), "5");
}
} // namespace

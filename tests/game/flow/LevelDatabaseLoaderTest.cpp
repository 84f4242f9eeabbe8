/*
 * Steps LevelDatabaseLoader through the shipped level data and holds its result, or its error,
 * against a whole read of the same text. A reader callback feeds the loader, and it can count the
 * level files asked for and swap in altered text for chosen paths. Step is called until it returns
 * true, on a refusal as well as on success, and only then does Take give the result. Small budgets
 * show how the work is divided among calls, while long generated levels show that one file can be
 * spread over several.
 */
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/flow/LevelDatabaseLoader.h"
#include "tests/game/GameTestData.h"

namespace game
{
namespace
{

// Reads the shipped data, counting the level files read so far.
struct CountingReader
{
    int levelReads = 0;
    // Keyed by resource path without an extension, such as "Levels/Level_05". An entry here wins
    // over the shipped text, and a path without one falls through to the shipped data.
    std::map<std::string, std::string> replaced;

    ResourceReader Reader()
    {
        // The callback captures this, so the struct must outlive the loader that holds it. The
        // tests declare it before the loader for that reason.
        return [this](const std::string& path) -> std::optional<std::string> {
            // Matches only at the start of the path. The count goes up before the lookup below, so
            // replaced files are counted like shipped ones.
            if (path.rfind("Levels/", 0) == 0)
            {
                ++levelReads;
            }
            if (const auto it = replaced.find(path); it != replaced.end())
            {
                return it->second;
            }
            return test::ReadResource(path);
        };
    }
};

std::string DatabaseText()
{
    return test::ReadResource("Levels/LevelDatabase").value_or("");
}

// Level::Load is given a single level's text, so the number of known props has to be passed in
// beside it.
int32_t CatalogueSize()
{
    return static_cast<int32_t>(test::ShippedLevels().props.size());
}

// The shipped first level with its placements repeated to `count`, written as authors write it.
base::Json LargeLevel(std::size_t count)
{
    base::Json level = base::Json::parse(test::ReadResource("Levels/Level_00").value_or("{}"));
    const base::Json shipped = level["props"];
    base::Json placements = base::Json::array();
    for (std::size_t i = 0; i < count; ++i)
    {
        // Cycles through the shipped placements: with 40 of them, number 41 would repeat the
        // first. The shipped list must not be empty, or the remainder would divide by zero.
        placements.push_back(shipped[i % shipped.size()]);
    }
    level["props"] = placements;
    return level;
}

// Reads the database with `levelText` as the first level, `budget` a call; the number of calls.
int ReadInParts(const std::string& levelText, std::size_t budget, base::Result<LevelDatabase>& out)
{
    CountingReader counting;
    counting.replaced["Levels/Level_00"] = levelText;
    LevelDatabaseLoader loader(DatabaseText(), "Levels/LevelDatabase", counting.Reader());
    // Starts at 1 because the loop counts only the calls that return false, and the last call
    // returns true.
    int calls = 1;
    while (!loader.Step(budget))
    {
        ++calls;
    }
    out = loader.Take();
    return calls;
}

TEST(LevelDatabaseLoaderTest, ReadsALevelFileOrMoreACallUpToItsBudgetAndEndsWithTheWholeDatabase)
{
    const LevelDatabase whole = test::ShippedLevels();
    CountingReader counting;
    LevelDatabaseLoader loader(DatabaseText(), "Levels/LevelDatabase", counting.Reader());
    // A budget of one placement reads one level file a call.
    int calls = 0;
    while (!loader.Step(1))
    {
        ++calls;
        EXPECT_EQ(counting.levelReads, calls) << "one level file per call";
    }
    ASSERT_TRUE(loader.IsDone());
    // The finishing call is not in the count: with 60 levels, 59 calls return false and the
    // sixtieth returns true.
    EXPECT_EQ(calls + 1, static_cast<int>(whole.levels.size()));
    base::Result<LevelDatabase> parts = loader.Take();
    ASSERT_TRUE(parts.Ok()) << parts.error;
    ASSERT_EQ(parts.value->levels.size(), whole.levels.size());
    for (std::size_t i = 0; i < whole.levels.size(); ++i)
    {
        EXPECT_EQ(parts.value->levels[i].props.size(), whole.levels[i].props.size()) << i;
        // Each side prices its own level from its own prop list, so a difference in prop costs
        // shows up here too.
        EXPECT_EQ(parts.value->MaxPrice(parts.value->levels[i]), whole.MaxPrice(whole.levels[i])) << i;
    }
    EXPECT_EQ(parts.value->props.size(), whole.props.size());

    // The game's budget reads the shipped levels a few files a call: a call stops once it has read its
    // budget of placements.
    std::size_t placements = 0;
    for (const Level& level : whole.levels)
        placements += level.props.size();
    LevelDatabaseLoader atOnce(DatabaseText(), "Levels/LevelDatabase", test::ReadResource);
    int atOnceCalls = 1;
    while (!atOnce.Step(2000))
        ++atOnceCalls;
    // A call that stops short of the end has read at least 2,000 placements. A total of 9,000
    // would allow 9000 / 2000 + 2 = 6 calls, which covers the last, partly filled one.
    EXPECT_LE(atOnceCalls, static_cast<int>(placements / 2000) + 2);
    EXPECT_LT(atOnceCalls, static_cast<int>(whole.levels.size()));
}

TEST(LevelDatabaseLoaderTest, ABrokenLaterLevelIsRefusedWithItsFileAndField)
{
    CountingReader counting;
    // This is valid JSON, so the refusal has to come from the check on the type of "props" and not
    // from the parser.
    counting.replaced["Levels/Level_05"] = R"({"themeId": 0, "props": "not a list"})";
    LevelDatabaseLoader loader(DatabaseText(), "Levels/LevelDatabase", counting.Reader());
    int calls = 0;
    while (!loader.Step(1))
    {
        ++calls;
    }
    EXPECT_EQ(calls, 5); // levels 0..4 read, the sixth refused
    base::Result<LevelDatabase> result = loader.Take();
    ASSERT_FALSE(result.Ok());
    EXPECT_NE(result.error.find("Levels/Level_05"), std::string::npos) << result.error;
    // The whole-database load gives the same refusal.
    const base::Result<LevelDatabase> whole =
        LevelDatabase::Load(DatabaseText(), "Levels/LevelDatabase", counting.Reader());
    EXPECT_EQ(whole.error, result.error);
}

TEST(LevelDatabaseLoaderTest, ALargeLevelFileIsParsedABudgetACallIntoTheSameLevelAsAWholeRead)
{
    const std::string text = LargeLevel(3000).dump(2);
    const base::Result<Level> whole = Level::Load(text, "Levels/Level_00", CatalogueSize());
    ASSERT_TRUE(whole.Ok()) << whole.error;
    // Starts as a failure, so a result that was never filled in cannot pass the Ok check.
    base::Result<LevelDatabase> parts = base::Result<LevelDatabase>::Failure("");
    // 1,200 + 1,200 + 600 placements, the building of the level, then the shipped levels after it (a
    // budget or more a call).
    const int calls = ReadInParts(text, 1200, parts);
    EXPECT_GE(calls, 5);
    // With 60 levels the limit is 5 + 30 = 35 calls, so the small levels after the large one must
    // share calls.
    EXPECT_LE(calls, 5 + static_cast<int>(test::ShippedLevels().levels.size()) / 2);
    ASSERT_TRUE(parts.Ok()) << parts.error;
    const Level& level = parts.value->levels[0];
    ASSERT_EQ(level.props.size(), 3000u);
    for (std::size_t i = 0; i < level.props.size(); ++i)
    {
        // Exact equality is right even for floats, since both sides read the same text. ASSERT
        // stops at the first mismatch instead of reporting thousands.
        ASSERT_EQ(level.props[i].propId, whole.value->props[i].propId) << i;
        ASSERT_EQ(level.props[i].position, whole.value->props[i].position) << i;
        ASSERT_EQ(level.props[i].rotation, whole.value->props[i].rotation) << i;
    }
    EXPECT_EQ(level.size, whole.value->size);
    EXPECT_EQ(level.themeId, whole.value->themeId);
    EXPECT_EQ(level.finishTemplate.customers.size(), whole.value->finishTemplate.customers.size());
}

TEST(LevelDatabaseLoaderTest, AFaultInALargeLevelFileIsReportedAsAWholeReadReportsIt)
{
    struct Case
    {
        const char* what;
        std::string text;
    };
    base::Json farOut = LargeLevel(3000);
    // The faults fall in different parts of the read: at 1,200 placements a call, index 2500 is in
    // the third part, 1700 in the second, and 2999 is the very last placement.
    farOut["props"][2500]["position"][0] = 1e6;
    base::Json unknownProp = LargeLevel(3000);
    unknownProp["props"][1700]["propId"] = 999;
    base::Json noRotationList = LargeLevel(3000);
    noRotationList["props"][2999]["rotation"] = "up";
    std::string badSyntax = LargeLevel(3000).dump(2);
    // Leaves "x" directly before the last "propId" key, two strings with no colon between them.
    badSyntax.insert(badSyntax.rfind("\"propId\""), "\"x\" ");
    std::string badHeader = LargeLevel(3000).dump(2);
    // Turns the first "size" key into a list element followed by a colon, which JSON does not
    // allow.
    badHeader.insert(badHeader.find("\"size\""), "\"size\": [1, ");
    const std::vector<Case> cases = {{"a position out of range", farOut.dump(2)},
                                     {"an unknown prop", unknownProp.dump(2)},
                                     {"a rotation of the wrong type", noRotationList.dump(2)},
                                     {"broken syntax in a placement", badSyntax},
                                     {"broken syntax outside the placements", badHeader}};
    for (const Case& c : cases)
    {
        base::Result<LevelDatabase> parts = base::Result<LevelDatabase>::Failure("");
        ReadInParts(c.text, 1200, parts);
        ASSERT_FALSE(parts.Ok()) << c.what;
        // The full messages are compared, so a position or index named in one must count from the
        // start of the file, not of the part being read.
        EXPECT_EQ(parts.error, Level::Load(c.text, "Levels/Level_00", CatalogueSize()).error) << c.what;
        EXPECT_NE(parts.error.find("Levels/Level_00"), std::string::npos) << c.what << ": " << parts.error;
    }
}

} // namespace
} // namespace game

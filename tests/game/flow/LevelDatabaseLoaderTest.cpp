#include <map>
#include <string>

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
    std::map<std::string, std::string> replaced;

    ResourceReader Reader()
    {
        return [this](const std::string& path) -> std::optional<std::string> {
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
    EXPECT_EQ(calls + 1, static_cast<int>(whole.levels.size()));
    engine::LoadResult<LevelDatabase> parts = loader.Take();
    ASSERT_TRUE(parts.Ok()) << parts.error;
    ASSERT_EQ(parts.value->levels.size(), whole.levels.size());
    for (std::size_t i = 0; i < whole.levels.size(); ++i)
    {
        EXPECT_EQ(parts.value->levels[i].props.size(), whole.levels[i].props.size()) << i;
        EXPECT_EQ(parts.value->MaxPrice(parts.value->levels[i]), whole.MaxPrice(whole.levels[i])) << i;
    }
    EXPECT_EQ(parts.value->props.size(), whole.props.size());

    // The game's budget reads the shipped levels in one call.
    LevelDatabaseLoader atOnce(DatabaseText(), "Levels/LevelDatabase", test::ReadResource);
    EXPECT_TRUE(atOnce.Step(2000));
}

TEST(LevelDatabaseLoaderTest, ABrokenLaterLevelIsRefusedWithItsFileAndField)
{
    CountingReader counting;
    counting.replaced["Levels/Level_05"] = R"({"themeId": 0, "props": "not a list"})";
    LevelDatabaseLoader loader(DatabaseText(), "Levels/LevelDatabase", counting.Reader());
    int calls = 0;
    while (!loader.Step(1))
    {
        ++calls;
    }
    EXPECT_EQ(calls, 5); // levels 0..4 read, the sixth refused
    engine::LoadResult<LevelDatabase> result = loader.Take();
    ASSERT_FALSE(result.Ok());
    EXPECT_NE(result.error.find("Levels/Level_05"), std::string::npos) << result.error;
    // The whole-database load gives the same refusal.
    const engine::LoadResult<LevelDatabase> whole =
        LevelDatabase::Load(DatabaseText(), "Levels/LevelDatabase", counting.Reader());
    EXPECT_EQ(whole.error, result.error);
}

} // namespace
} // namespace game

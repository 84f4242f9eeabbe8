/*
 * Checks that a level database read ahead of time equals the shipped one, and that a damaged level
 * is refused with the same error as in a whole load. Begin starts the reading, Take hands over the
 * loader with a flag telling whether it has finished, and stepping that loader completes the rest.
 * The preload and the data path are shared by the whole process, so the test works on its own copy
 * of the data and puts the path back afterwards.
 */
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/core/Paths.h"
#include "game/flow/LevelController.h"
#include "game/flow/LevelDatabaseLoader.h"
#include "game/flow/LevelDatabasePreload.h"
#include "tests/game/GameTestData.h"
#include "tests/game/TestFolder.h"

namespace game::test
{
namespace
{
// The loader the first frame takes, stepped on as the following frames would.
base::Result<LevelDatabase> TakeAndFinish()
{
    bool finished = false;
    std::unique_ptr<LevelDatabaseLoader> loader = LevelDatabasePreload::Take(finished);
    // ASSERT cannot be used in a function that returns a value, so the missing loader is reported
    // here and turned into a failure below.
    EXPECT_TRUE(loader);
    if (!loader)
        return base::Result<LevelDatabase>::Failure("nothing was read ahead");
    // Take may already have set the flag, in which case no step is made.
    while (!finished)
        finished = loader->Step(LevelController::LOAD_BUDGET);
    return loader->Take();
}

// A copy of the shipped data, the data folder while it lives.
struct DataCopy
{
    std::string folder = testing::TestFolder::Fresh("preload");
    DataCopy()
    {
        std::filesystem::copy(DataDirectory(), folder + "/data", std::filesystem::copy_options::recursive);
        engine::Paths::SetDataPath(folder + "/data");
    }
    ~DataCopy()
    {
        // The path goes back before the folder is deleted, so it never names a folder that is
        // gone.
        engine::Paths::SetDataPath(DataDirectory());
        testing::TestFolder::Remove(folder);
    }
};

TEST(LevelDatabasePreload, ReadsAheadWhatTheFramesWouldReadAndRefusesADamagedLevelAlike)
{
    const DataCopy data;
    const std::string& folder = data.folder;

    LevelDatabasePreload::Begin(LevelController::LOAD_BUDGET);
    base::Result<LevelDatabase> ahead = TakeAndFinish();
    ASSERT_TRUE(ahead.Ok()) << ahead.error;
    const LevelDatabase shipped = ShippedLevels();
    EXPECT_EQ(ahead.value->levels.size(), shipped.levels.size());
    EXPECT_EQ(ahead.value->props.size(), shipped.props.size());
    EXPECT_EQ(ahead.value->levels.back().props.size(), shipped.levels.back().props.size());
    bool finished = true;
    EXPECT_FALSE(LevelDatabasePreload::Take(finished)) << "what was read ahead is taken once";

    // The temporary stream closes at the end of this statement, so the damaged text is on disk
    // before Begin. Only the copy is overwritten.
    std::ofstream(folder + "/data/Levels/Level_05.json") << R"({"themeId": 0, "props": "not a list"})";
    LevelDatabasePreload::Begin(LevelController::LOAD_BUDGET);
    const base::Result<LevelDatabase> refused = TakeAndFinish();
    ASSERT_FALSE(refused.Ok());
    const base::Result<LevelDatabase> whole = LevelDatabase::Load(
        ReadResource("Levels/LevelDatabase").value_or(""), "Levels/LevelDatabase", [&](const std::string& path) {
            // Resource paths carry no extension, so it is added here to reach the file in the
            // copy.
            std::ifstream file(folder + "/data/" + path + ".json");
            return std::optional<std::string>(std::string(std::istreambuf_iterator<char>(file), {}));
        });
    EXPECT_EQ(refused.error, whole.error);
    EXPECT_NE(refused.error.find("Levels/Level_05"), std::string::npos) << refused.error;

    // A session that never asks (another scene) leaves nothing running behind it.
    LevelDatabasePreload::Begin(LevelController::LOAD_BUDGET);
    LevelDatabasePreload::Shutdown();
    EXPECT_FALSE(LevelDatabasePreload::Take(finished));
}
} // namespace
} // namespace game::test

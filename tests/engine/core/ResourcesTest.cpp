/*
 * Checks that JSON resources which are cut short or nested too deeply are refused with a log line
 * instead of a crash. The fixture points the process-wide data path at a temporary folder and
 * restores it afterwards, clearing the resource cache on both changes so that no entry crosses
 * from one folder to the other.
 */
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "base/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Resources.h"

namespace engine::test
{
namespace
{
class ResourcesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        saved = Paths::DataPath();
        folder = std::filesystem::temp_directory_path() / ("sinkhaven-resources-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "Templates");
        Paths::SetDataPath(folder.string());
        Resources::ClearCache();
    }
    void TearDown() override
    {
        Paths::SetDataPath(saved);
        Resources::ClearCache();
        std::filesystem::remove_all(folder);
    }
    std::string saved;
    std::filesystem::path folder;
};

TEST_F(ResourcesTest, JsonTooDeepOrMalformedIsRefusedWithOneLine)
{
    // Each temporary stream closes at the end of its statement, so the file is complete on disk
    // before it is loaded.
    std::ofstream(folder / "Templates" / "Deep.json") << "{\"children\": " << std::string(100000, '[')
                                                      << std::string(100000, ']') << "}";
    std::ofstream(folder / "Templates" / "Cut.json") << "{\"children\": [";
    // Four levels with the outer object, well within the limit of 64, so nesting in itself is
    // accepted.
    std::ofstream(folder / "Templates" / "Fine.json") << "{\"children\": [[[]]]}";
    base::LogCapture log;
    EXPECT_FALSE(Resources::LoadJson("Templates/Deep").has_value());
    EXPECT_TRUE(log.Contains("Resources.LoadJson: \"Templates/Deep\": nested deeper than 64 levels"));
    EXPECT_FALSE(Resources::LoadJson("Templates/Cut").has_value());
    EXPECT_TRUE(log.Contains("Resources.LoadJson: \"Templates/Cut\": not valid JSON"));
    // Exactly two lines for two refusals: neither failure is reported twice.
    EXPECT_EQ(log.Lines().size(), 2u);
    EXPECT_TRUE(Resources::LoadJson("Templates/Fine").has_value());
}

} // namespace
} // namespace engine::test

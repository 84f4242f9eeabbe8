// The game's screen texts in both languages.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>

#include <gtest/gtest.h>

#include "base/FieldReader.h"
#include "engine/core/Paths.h"
#include "engine/core/Resources.h"
#include "game/records/GameTexts.h"
#include "tests/game/GameTestData.h"

namespace game
{
namespace
{

// Uses EXPECT because a fatal assertion cannot be used in a function that returns a value. A
// missing file is reported and then read as "{}", so the caller goes on with an empty table.
base::Json LoadTexts(const std::string& path)
{
    const std::optional<std::string> text = test::ReadResource(path);
    EXPECT_TRUE(text.has_value()) << path;
    base::FieldReader reader(path);
    base::Json table;
    EXPECT_TRUE(reader.Parse(text.value_or("{}"), table)) << reader.Error();
    EXPECT_TRUE(table.is_object()) << path;
    return table;
}

// A multiset keeps repeats but not order: "{1} of {0}" matches "{0} of {1}", since a translation
// may reorder its arguments, while "{0} {0}" does not match "{0}".
std::multiset<std::string> Placeholders(const std::string& text)
{
    std::multiset<std::string> found;
    const std::regex placeholder(R"(\{\d+\})");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), placeholder); it != std::sregex_iterator(); ++it)
    {
        found.insert(it->str());
    }
    return found;
}

TEST(GameTexts, BothLanguagesHaveTheSameKeysAndPlaceholders)
{
    const base::Json english = LoadTexts("Texts/English");
    const base::Json chinese = LoadTexts("Texts/ChineseSimplified");
    // Equal sizes, together with every English key being found in the Chinese table, mean that the
    // key sets are the same; no loop the other way is needed.
    ASSERT_EQ(english.size(), chinese.size());
    for (const auto& [key, value] : english.items())
    {
        // Both types are asserted before get<std::string>(), which throws on any other type.
        ASSERT_TRUE(value.is_string()) << key;
        ASSERT_TRUE(chinese.contains(key)) << key << " has no Chinese text";
        ASSERT_TRUE(chinese[key].is_string()) << key;
        EXPECT_FALSE(value.get<std::string>().empty()) << key;
        EXPECT_FALSE(chinese[key].get<std::string>().empty()) << key;
        EXPECT_EQ(Placeholders(value.get<std::string>()), Placeholders(chinese[key].get<std::string>())) << key;
    }
}

TEST(GameTexts, ScreensFindTheirKeys)
{
    const base::Json english = LoadTexts("Texts/English");
    for (const char* key :
         {"menu_play_hint", "menu_store", "level_label", "upgrade_title_format", "upgrade_hole_size", "upgrade_timer",
          "upgrade_income", "upgrade_max", "game_time_out", "game_collected_everything", "revive_title",
          "revive_button", "revive_skip", "finish_hold", "complete_title", "complete_claim", "complete_x3",
          "complete_home", "gameover_level_failed", "gameover_continue", "gameover_no_thanks", "store_title",
          "store_tab_noob", "store_tab_pro", "store_get_coins", "store_coming_soon"})
    {
        EXPECT_TRUE(english.contains(key)) << key;
    }
    EXPECT_EQ(english["upgrade_title_format"], "{0} LVL. {1}");
    EXPECT_EQ(LoadTexts("Texts/ChineseSimplified")["upgrade_title_format"], "{0} 等级. {1}");
}

// The game's texts in a data folder of their own, one table replaced.
class GameTextsRefusalTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        saved = engine::Paths::DataPath();
        // The process id keeps test processes running side by side out of each other's folder;
        // whatever an earlier process with the same id left is removed first.
        folder = std::filesystem::temp_directory_path() / ("sinkhaven-texts-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "Texts");
        std::filesystem::copy(std::string(SINKHAVEN_SOURCE_DIR) + "/data/Texts", folder / "Texts",
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
        // The path changes first, then the cache is emptied and the texts are read again, so no
        // table from the old folder stays in use.
        engine::Paths::SetDataPath(folder.string());
        engine::Resources::ClearCache();
        GameTexts::Reload();
    }
    void TearDown() override
    {
        // The old path and texts are back in place before the folder is deleted, so nothing is
        // loaded from a folder that is gone.
        engine::Paths::SetDataPath(saved);
        engine::Resources::ClearCache();
        GameTexts::Reload();
        std::filesystem::remove_all(folder);
    }
    std::string saved;
    std::filesystem::path folder;
};

TEST_F(GameTextsRefusalTest, ATableThatCannotBeReadStopsTheGameNamingIt)
{
    const struct
    {
        const char* table;
        // Holds a std::string and not a pointer because the nesting case is put together at run
        // time: 100000 brackets, far beyond the 64 levels allowed, must end in a message and not
        // exhaust the stack.
        std::string text;
        const char* problem;
    } cases[] = {
        {"English", "{\"Play\": ", "Texts/English: not valid JSON"},
        {"English", "[\"Play\"]", "Texts/English: must be an object"},
        {"ChineseSimplified", "{\"Play\": 3}", "Texts/ChineseSimplified: Play: must be a text"},
        {"English", "{\"Play\": " + std::string(100000, '[') + std::string(100000, ']') + "}",
         "Texts/English: nested deeper than 64 levels"},
    };
    // The untouched copy has to pass first, so that each refusal below is due to the replaced
    // table.
    const base::Result<> shipped = GameTexts::Check();
    ASSERT_TRUE(shipped.Ok()) << shipped.error;
    for (const auto& item : cases)
    {
        // Restores both tables, because the previous case has overwritten one. Without this the
        // broken English table would still be there when the Chinese one is tested.
        std::filesystem::copy(std::string(SINKHAVEN_SOURCE_DIR) + "/data/Texts", folder / "Texts",
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the reload.
        std::ofstream(folder / "Texts" / (std::string(item.table) + ".json")) << item.text;
        engine::Resources::ClearCache();
        GameTexts::Reload();
        const base::Result<> refused = GameTexts::Check();
        EXPECT_FALSE(refused.Ok()) << item.problem;
        // rfind from position 0 tests for a prefix; what follows the problem in the message is
        // free. Only 120 characters are printed on failure.
        EXPECT_EQ(refused.error.rfind(item.problem, 0), 0u) << refused.error.substr(0, 120);
    }
}

} // namespace
} // namespace game

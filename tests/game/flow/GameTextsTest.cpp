// The game's screen texts in both languages.

#include <regex>
#include <set>

#include <gtest/gtest.h>

#include "engine/core/FieldReader.h"
#include "tests/game/GameTestData.h"

namespace game
{
namespace
{

// Failures are recorded with EXPECT because ASSERT can only leave a void function. A missing file
// is then parsed as "{}", so the caller still gets a table to compare.
engine::Json LoadTexts(const std::string& path)
{
    const std::optional<std::string> text = test::ReadResource(path);
    EXPECT_TRUE(text.has_value()) << path;
    engine::FieldReader reader(path);
    engine::Json table;
    EXPECT_TRUE(reader.Parse(text.value_or("{}"), table)) << reader.Error();
    EXPECT_TRUE(table.is_object()) << path;
    return table;
}

// The multiset keeps repeats but not order: "{1} {0}" equals "{0} {1}", so a translation may
// reorder its arguments, while "{0} {0}" differs from "{0}".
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
    const engine::Json english = LoadTexts("Texts/English");
    const engine::Json chinese = LoadTexts("Texts/ChineseSimplified");
    // Equal sizes together with every English key being found in the Chinese table prove the key
    // sets equal, so an extra Chinese key cannot slip through.
    ASSERT_EQ(english.size(), chinese.size());
    for (const auto& [key, value] : english.items())
    {
        // The type is asserted first, as reading a non-string value as a string would throw.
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
    const engine::Json english = LoadTexts("Texts/English");
    for (const char* key :
         {"menu_play_hint", "menu_store", "level_label", "upgrade_title_format", "upgrade_hole_size", "upgrade_timer",
          "upgrade_income", "upgrade_max", "game_time_out", "game_collected_everything", "revive_title",
          "revive_button", "revive_skip", "finish_hold", "complete_title", "complete_claim", "complete_x3",
          "complete_home", "gameover_level_failed", "gameover_continue", "gameover_no_thanks", "store_title",
          "store_tab_noob", "store_tab_pro", "store_get_coins", "store_coming_soon"})
    {
        EXPECT_TRUE(english.contains(key)) << key;
    }
    // The loop above accepts any text, so this format's exact wording is pinned in both languages,
    // with {0} ahead of {1}.
    EXPECT_EQ(english["upgrade_title_format"], "{0} LVL. {1}");
    EXPECT_EQ(LoadTexts("Texts/ChineseSimplified")["upgrade_title_format"], "{0} 等级. {1}");
}

} // namespace
} // namespace game

/*
 * Checks the defaults of the settings, their numbers and preference keys, and that a changed value
 * survives a reload of the preferences.
 */
#include <gtest/gtest.h>

#include "engine/core/Preferences.h"
#include "gamekit/settings/Settings.h"
#include "tests/gamekit/GamekitFixture.h"

namespace gamekit
{
namespace
{

class SettingsTest : public testing::GamekitFixture
{
};

TEST_F(SettingsTest, DefaultsAndPersistence)
{
    // The numbers and the key text are pinned, so reordering or renaming a setting shows up here.
    EXPECT_EQ(static_cast<int>(SettingKey::Vibration), 0);
    EXPECT_EQ(static_cast<int>(SettingKey::Volume), 1);
    EXPECT_EQ(static_cast<int>(SettingKey::IsChinese), 2);
    EXPECT_EQ(static_cast<int>(SettingKey::Shadows), 3);
    EXPECT_EQ(Settings::PreferenceKey(SettingKey::Shadows), "setting_Shadows");
    EXPECT_TRUE(Settings::GetBool(SettingKey::Shadows));
    EXPECT_TRUE(Settings::GetBool(SettingKey::Vibration));
    EXPECT_TRUE(Settings::GetBool(SettingKey::Volume));
    EXPECT_FALSE(Settings::IsChinese());

    int changes = 0;
    engine::Subscription watch(Settings::OnSettingChanged(),
                               [&](SettingKey key, bool value)
                               {
                                   EXPECT_EQ(key, SettingKey::IsChinese);
                                   EXPECT_TRUE(value);
                                   ++changes;
                               });
    Settings::SetBool(SettingKey::IsChinese, true);
    // Setting the value it already has raises no event, so the count stays at 1.
    Settings::SetBool(SettingKey::IsChinese, true);
    EXPECT_EQ(changes, 1);
    engine::Preferences::Save();
    // Reading the preferences back after saving shows that the value came from storage and not
    // just from memory.
    engine::Preferences::Reload();
    EXPECT_TRUE(Settings::IsChinese());
}

} // namespace
} // namespace gamekit

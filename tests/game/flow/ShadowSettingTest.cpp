/*
 * Checks that the static RenderSettings::shadowMode follows the Shadows setting once a
 * ShadowSetting has started, and that a mode passed to Start takes precedence over it. The tests
 * change the setting through Settings::SetBool and read the mode straight afterwards, with no
 * frames run in between, so the change has to arrive within the call itself.
 */
#include <gtest/gtest.h>

#include "engine/core/Preferences.h"
#include "engine/render/Light.h"
#include "gamekit/settings/Settings.h"
#include "game/flow/ShadowSetting.h"
#include "tests/gamekit/GamekitFixture.h"

namespace game
{
namespace
{

using engine::RenderSettings;
using engine::ShadowMode;
using gamekit::SettingKey;
using gamekit::Settings;

class ShadowSettingTest : public gamekit::testing::GamekitFixture
{
protected:
    void TearDown() override
    {
        // The mode is static and would carry over into the next test, so it is reset here before
        // the base teardown.
        RenderSettings::Reset();
        GamekitFixture::TearDown();
    }
};

TEST_F(ShadowSettingTest, TheEngineFollowsTheSettingFromTheStartAndOnEveryFlip)
{
    RenderSettings::shadowMode = ShadowMode::None; // whatever an earlier run left
    ShadowSetting setting;
    setting.Start(std::nullopt);
    EXPECT_EQ(RenderSettings::shadowMode, ShadowMode::Map) << "on by default";
    Settings::SetBool(SettingKey::Shadows, false);
    EXPECT_EQ(RenderSettings::shadowMode, ShadowMode::Blob) << "the low-end switch keeps the blobs";
    Settings::SetBool(SettingKey::Vibration, false); // another setting changes nothing here
    EXPECT_EQ(RenderSettings::shadowMode, ShadowMode::Blob);

    // A later run starts with the saved choice.
    engine::Preferences::Save();
    engine::Preferences::Reload();
    setting.Stop();
    // Map is the opposite of the saved choice, so the Blob expected below has to come from
    // next.Start reading the setting.
    RenderSettings::shadowMode = ShadowMode::Map;
    ShadowSetting next;
    next.Start(std::nullopt);
    EXPECT_EQ(RenderSettings::shadowMode, ShadowMode::Blob);
    Settings::SetBool(SettingKey::Shadows, true);
    EXPECT_EQ(RenderSettings::shadowMode, ShadowMode::Map);
}

TEST_F(ShadowSettingTest, AModeFixedForTheRunWinsOverTheSetting)
{
    ShadowSetting setting;
    setting.Start(ShadowMode::None);
    EXPECT_EQ(RenderSettings::shadowMode, ShadowMode::None);
    // Off and on again passes through both values, which would end on Map if the setting still had
    // a say.
    Settings::SetBool(SettingKey::Shadows, false);
    Settings::SetBool(SettingKey::Shadows, true);
    EXPECT_EQ(RenderSettings::shadowMode, ShadowMode::None);
}

} // namespace
} // namespace game

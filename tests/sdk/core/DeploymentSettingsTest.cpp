/*
 * Checks how a JSON settings file is applied to the static configuration classes and how those
 * return to their defaults. Apply takes an object of class sections and answers with an empty text
 * or with an error that names the offending key; ApplyFile does the same from a path. The settings
 * are static and so shared by all the code in the process. The shutdown tests therefore check
 * which layer resets which classes.
 */
#include "sdk/core/DeploymentSettings.h"

#include <fstream>

#include "framework/core/GI.h"
#include "sdk/core/KV.h"
#include "sdk/core/config/FerncrestBIConfig.h"
#include "sdk/core/config/WeChatConfig.h"
#include "tests/sdk/SdkFixture.h"

namespace KorvelSDK
{
namespace
{
// Adds nothing to the fixture; it gives these tests their own suite name.
class DeploymentSettingsTest : public sdktest::SdkFixture
{
};

TEST_F(DeploymentSettingsTest, AppliesEveryClassItKnows)
{
    // One section for each kind of value: text, numbers, switches, a [width, height] pair and
    // nested records. Section names are not always class names: "FerncrestBI" fills
    // FerncrestBIConfig.
    const std::string error = DeploymentSettings::Apply(nlohmann::ordered_json::parse(R"({
        "FrameworkConfig": {"BaseUrl": "http://127.0.0.1:9/", "ReferenceResolution": [1080, 1920]},
        "SDKConfig": {"GameName": "Test", "EnableBanner": false, "ArchivesMaxTime": 60},
        "KVEditorConfig": {"OpenId": "o-1", "BannerStyle": {"height": 200},
                           "ReplenishmentGoods": {"actionId": 3, "price": 1.5}},
        "WeChatConfig": {"AppID": "wx1"},
        "FerncrestBI": {"APIURL": "http://127.0.0.1:9", "APPKey": "k"}})"));
    EXPECT_EQ(error, "");
    EXPECT_EQ(KorvelFramework::FrameworkConfig::BaseUrl, "http://127.0.0.1:9/");
    EXPECT_EQ(KorvelFramework::FrameworkConfig::ReferenceResolution.y, 1920.0f);
    EXPECT_EQ(SDKConfig::GameName, "Test");
    EXPECT_FALSE(SDKConfig::EnableBanner);
    EXPECT_TRUE(SDKConfig::EnableInterAd); // not named: kept
    EXPECT_EQ(SDKConfig::ArchivesMaxTime, 60);
    EXPECT_EQ(KVEditorConfig::OpenId, "o-1");
    EXPECT_EQ(KVEditorConfig::BannerStyle.height, 200.0f);
    EXPECT_EQ(KVEditorConfig::ReplenishmentGoods->actionId, 3);
    EXPECT_EQ(WeChatConfig::AppID, "wx1");
    EXPECT_EQ(FerncrestBIConfig::APPKey, "k");
}

// Misspelt names are errors and are not skipped, so a typing mistake in a settings file shows up
// instead of silently leaving a default in place.
TEST_F(DeploymentSettingsTest, RefusesUnknownNamesAndWrongTypesNamingTheKey)
{
    const std::pair<const char*, const char*> cases[] = {
        {R"({"Nope": {}})", "Nope: unknown settings class"},
        {R"({"SDKConfig": {"GameNam": "x"}})", "SDKConfig.GameNam: unknown field"},
        {R"({"SDKConfig": {"GameName": 3}})", "SDKConfig.GameName: expected a string"},
        {R"({"SDKConfig": {"ArchivesMaxTime": 1.5}})", "SDKConfig.ArchivesMaxTime: expected a whole number"},
        {R"({"SDKConfig": []})", "SDKConfig: expected an object of fields"},
        {R"({"KVEditorConfig": {"BannerStyle": {"height": "tall"}}})", "KVEditorConfig.BannerStyle.height: expected a number"},
        {R"({"FrameworkConfig": {"HttpTimeout": "5"}})", "FrameworkConfig.HttpTimeout: expected a whole number"},
        {R"({"FrameworkConfig": {"ReferenceResolution": [1]}})", "FrameworkConfig.ReferenceResolution: expected [width, height]"},
        {R"({"FrameworkConfig": {"Bogus": 1}})", "FrameworkConfig.Bogus: unknown field"},
        {"[1]", "expected an object of settings classes"},
    };
    for (const auto& [text, expected] : cases)
    {
        EXPECT_EQ(DeploymentSettings::Apply(nlohmann::ordered_json::parse(text)), expected) << text;
        // Nothing is reset between the rows, so a value let in by one refused row would also show
        // in those after it.
        EXPECT_EQ(SDKConfig::GameName, "") << "a refused class changes nothing: " << text;
    }
    const std::string path = (folder / "settings.json").string();
    // The temporary stream closes at the end of this statement, so the unfinished JSON is on disk
    // before ApplyFile reads it.
    std::ofstream(path) << "{\"SDKConfig\": {";
    // File errors start with the path, and an unreadable file gets another message than a broken
    // one.
    EXPECT_EQ(DeploymentSettings::ApplyFile(path).rfind(path + ": not valid JSON", 0), 0u);
    EXPECT_EQ(DeploymentSettings::ApplyFile(path + ".missing"), path + ".missing: cannot be read");
}

// Naming a switch is not enough: IsFreePay set to false leaves the switches disallowed, while
// IsFreeReward set to true allows them even where the build starts without them.
TEST_F(DeploymentSettingsTest, DevelopmentSwitchesTakeEffectWhenTheFileTurnsThemOn)
{
    SDKConfig::DevelopmentSwitchesAllowed = false; // a release build
    EXPECT_EQ(DeploymentSettings::Apply(nlohmann::ordered_json::parse(R"({"SDKConfig": {"IsFreePay": false}})")), "");
    EXPECT_FALSE(SDKConfig::DevelopmentSwitchesAllowed);
    EXPECT_EQ(DeploymentSettings::Apply(nlohmann::ordered_json::parse(R"({"SDKConfig": {"IsFreeReward": true}})")), "");
    EXPECT_TRUE(SDKConfig::DevelopmentSwitchesAllowed);
}

TEST_F(DeploymentSettingsTest, EachLayersShutdownReturnsItsSettingsToTheDefaults)
{
    // Set to false by hand, so that the applied IsFreeReward has something to change and the
    // shutdown something to undo.
    SDKConfig::DevelopmentSwitchesAllowed = false; // a release build
    ASSERT_EQ(DeploymentSettings::Apply(nlohmann::ordered_json::parse(R"({
        "FrameworkConfig": {"BaseUrl": "http://127.0.0.1:9/"},
        "SDKConfig": {"GameName": "Test", "IsFreeReward": true},
        "KVEditorConfig": {"OpenId": "o-1"},
        "WeChatConfig": {"AppID": "wx1"},
        "FerncrestBI": {"APPKey": "k"}})")),
              "");
    KV::Shutdown();
    EXPECT_EQ(SDKConfig::GameName, "");
    EXPECT_FALSE(SDKConfig::IsFreeReward);
    // The default depends on the build, so the value is compared with DEBUG_BUILD and not with the
    // false set at the start of this test.
    EXPECT_EQ(SDKConfig::DevelopmentSwitchesAllowed, SDKConfig::DEBUG_BUILD);
    // Compared with a freshly made set of values, because the defaults of these classes need not
    // be empty.
    EXPECT_EQ(KVEditorConfig::OpenId, KVEditorConfigValues{}.OpenId);
    EXPECT_EQ(WeChatConfig::AppID, "");
    EXPECT_EQ(FerncrestBIConfig::APPKey, FerncrestBIConfigValues{}.APPKey);
    // The framework's settings are the framework's: they go with its own shutdown.
    EXPECT_EQ(KorvelFramework::FrameworkConfig::BaseUrl, "http://127.0.0.1:9/");
    // Comes after the SDK's shutdown, so that the check in between can show BaseUrl surviving the
    // first and going with the second.
    KorvelFramework::GI::Shutdown();
    EXPECT_EQ(KorvelFramework::FrameworkConfig::BaseUrl, "");
}

// Ties the shipped file to the code: renaming or removing a field that config/local.json names
// makes Apply report an unknown field, and this test fails.
TEST_F(DeploymentSettingsTest, TheShippedLocalSettingsApply)
{
    EXPECT_EQ(DeploymentSettings::ApplyFile(std::string(SINKHAVEN_SOURCE_DIR) + "/config/local.json"), "");
    EXPECT_FALSE(KorvelFramework::FrameworkConfig::BaseUrl.empty());
}
} // namespace
} // namespace KorvelSDK

/*
 * Tests how the language manager picks a language, loads its texts and pictures and refreshes what
 * is bound to them. The device language decides the start, and SetLanguage maps any request in
 * these tests to simplified Chinese or English and reads the tables again. Texts come from an SDK
 * table and a game table, with the SDK's text winning where both have a key. LanguageText and
 * LanguageImage components hold just a key and follow a language change while their objects live.
 * Tests write data files before SetLanguage, since that is when they are read.
 */
#include "framework/ui/language/LanguageManager.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "base/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiImage.h"
#include "framework/ui/language/LanguageImage.h"
#include "framework/ui/language/LanguageText.h"
#include "tests/framework/ui/FrameworkUiFixture.h"

using namespace KorvelFramework;

namespace
{
class LanguageManagerTest : public uitest::FrameworkUiFixture
{
};

// Collects the top-level keys of a JSON table. A table that does not load gives an empty set, not
// an error.
std::set<std::string> KeysOf(const std::string& path)
{
    std::set<std::string> keys;
    const auto table = engine::Resources::LoadJson(path);
    if (table)
        for (const auto& [key, value] : table->items())
            keys.insert(key);
    return keys;
}
} // namespace

TEST_F(LanguageManagerTest, EveryChineseGetsSimplifiedChineseAndEveryOtherLanguageEnglish)
{
    struct Case
    {
        const char* device;
        SystemLanguage language;
    };
    const Case cases[] = {{"zh", SystemLanguage::ChineseSimplified}, {"zh_TW", SystemLanguage::ChineseSimplified},
                          {"en", SystemLanguage::English},           {"fr", SystemLanguage::English},
                          {"", SystemLanguage::English}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.device);
        // The order matters: the device language is read when the manager is made, so it is set
        // first, Shutdown drops the old manager, and the next Instance() starts afresh.
        engine::Device::SetSystemLanguage(c.device);
        LanguageManager::Shutdown();
        EXPECT_EQ(LanguageManager::Instance().CurLanguage(), c.language);
    }
    // Taken after the loop, because each Shutdown in it ends the manager that came before.
    LanguageManager& languages = LanguageManager::Instance();
    // A language without its own table falls back: traditional Chinese to simplified, French to
    // English.
    languages.SetLanguage(SystemLanguage::ChineseTraditional);
    EXPECT_EQ(languages.CurLanguageName(), "ChineseSimplified");
    EXPECT_EQ(languages.GetText("sdk_ok"), "确定");
    languages.SetLanguage(SystemLanguage::French);
    EXPECT_EQ(languages.CurLanguageName(), "English");
    EXPECT_EQ(languages.GetText("sdk_ok"), "OK");
}

TEST_F(LanguageManagerTest, AMissingKeyGivesTheKeyItself)
{
    base::LogCapture capture;
    EXPECT_EQ(LanguageManager::Instance().GetText("no_such_key"), "no_such_key");
    // The wording is matched letter for letter, so the message in the manager and this text must
    // change together.
    EXPECT_TRUE(capture.Contains("KVSDK.LanguageManager.GetText.error not exit key no_such_key"));
}

TEST_F(LanguageManagerTest, ABrokenTableAddsNothingAndARepeatedKeyKeepsTheFirstText)
{
    // sdk_ok is also in the SDK's table, game_only is not. The first must keep the SDK's text and
    // be reported, the second must be added.
    WriteData("Language/English.json", R"({"sdk_ok": "game's OK", "game_only": "here"})");
    LanguageManager& languages = LanguageManager::Instance();
    base::LogCapture capture;
    languages.SetLanguage(SystemLanguage::English);
    EXPECT_EQ(languages.GetText("sdk_ok"), "OK");
    EXPECT_EQ(languages.GetText("game_only"), "here");
    EXPECT_TRUE(capture.Contains("LanguageManager.LoadLanguageText.error path = Language/English repeats the key sdk_ok"));
    // Well-formed JSON, but nested 100000 arrays deep: it must be refused with an error rather
    // than exhaust the stack.
    const std::string deep = "{\"a\": " + std::string(100000, '[') + std::string(100000, ']') + "}";
    // The inputs are an empty file, an array where an object is needed, a cut-off object, an
    // object without entries and the deep nesting. Even the valid but empty object counts as an
    // error.
    for (const std::string& broken : {std::string(), std::string("[1, 2]"), std::string("{\"a\": "), std::string("{}"), deep})
    {
        // Cut to 40 characters, as the deep table alone is over 200000 long.
        SCOPED_TRACE(broken.substr(0, 40));
        WriteData("Language/English.json", broken);
        // A fresh capture per input, so an error logged for an earlier one cannot satisfy the
        // check.
        base::LogCapture again;
        // The language is already English; setting it again still reads the files anew.
        languages.SetLanguage(SystemLanguage::English);
        EXPECT_TRUE(again.Contains("KVSDK.LanguageManager.LoadLanguageText.error path = Language/English"));
        // The key came from the good table loaded earlier, so its absence shows that a reload
        // replaces the old entries instead of merging into them.
        EXPECT_FALSE(languages.HasText("game_only"));
        EXPECT_EQ(languages.GetText("sdk_ok"), "OK") << "the SDK's table is unharmed";
    }
}

TEST_F(LanguageManagerTest, PicturesComeFromTheLanguagesFolderOrNotAtAll)
{
    LanguageManager& languages = LanguageManager::Instance();
    // With true the picture comes from the SDK's own folder, with false from the game's Textures
    // folder, which has no age12.
    const auto badge = languages.GetSprite("age12", true);
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->GetName(), "age12");
    // badge is still held here, so the second sprite cannot reuse its address and the pointers can
    // be compared.
    EXPECT_NE(languages.GetSprite("age12", true), badge) << "each call gives a copy";
    base::LogCapture capture;
    EXPECT_EQ(languages.GetSprite("age12", false), nullptr);
    EXPECT_TRUE(capture.Contains("KVSDK.LanguageManager.GetSprite.error path = Textures/Language/English/age12"));
}

TEST_F(LanguageManagerTest, ChangingTheLanguageRefreshesEveryLiveBoundLabelAndImage)
{
    const std::filesystem::path data = folder / "data";
    for (const char* language : {"English", "ChineseSimplified"})
    {
        std::filesystem::create_directories(data / "Textures/Language" / language);
        // The same name, badge, gets a different picture in each language, so a refresh can be
        // told from no change.
        const char* picture = std::string(language) == "English" ? "age8.png" : "age16.png";
        std::filesystem::copy_file(data / "SDKTextures/Language/English" / picture,
                                   data / "Textures/Language" / language / "badge.png");
    }
    engine::SceneObject* object = engine::SceneObject::Create("Bound");
    object->AddComponent<engine::Label>();
    // The key is set before the first frame runs, and that frame fills the label.
    object->AddComponent<LanguageText>()->_key = "sdk_cancel";
    auto* image = object->AddComponent<engine::UiImage>();
    object->AddComponent<LanguageImage>()->_key = "badge";
    engine::SceneObject* gone = engine::SceneObject::Create("Gone");
    gone->AddComponent<engine::Label>();
    gone->AddComponent<LanguageText>()->_key = "sdk_cancel";
    Frames(1);
    EXPECT_EQ(object->GetComponent<engine::Label>()->GetText(), "Cancel");
    const auto englishPicture = image->GetSprite();
    ASSERT_NE(englishPicture, nullptr);
    // A bound label that no longer exists when the language changes: the refresh must pass over
    // it. The frame lets the destruction take effect.
    engine::SceneObject::Destroy(gone);
    Frames(1);

    // No frame follows, so label and image must be refreshed before SetLanguage returns.
    LanguageManager::Instance().SetLanguage(SystemLanguage::Chinese);
    EXPECT_EQ(object->GetComponent<engine::Label>()->GetText(), "取消");
    ASSERT_NE(image->GetSprite(), nullptr);
    // Compares textures, because a sprite is copied per GetSprite call and a new sprite pointer
    // would prove nothing.
    EXPECT_NE(image->GetSprite()->GetTexture(), englishPicture->GetTexture());
}

TEST_F(LanguageManagerTest, EveryKeyTheSdkLooksUpIsInBothLanguagesWithItsPictures)
{
    const std::set<std::string> english = KeysOf("SDKLanguage/English");
    EXPECT_EQ(english, KeysOf("SDKLanguage/ChineseSimplified"));
    // These keys also prove that the table loaded, since two empty sets would be equal too.
    for (const char* key : {"sdk_name_cant_null", "sdk_idcard_cant_null", "sdk_auth_suc", "sdk_unknown_error",
                            "sdk_replenishment_tip"})
        EXPECT_EQ(english.count(key), 1u) << key;
    EXPECT_EQ(KeysOf("Language/English"), KeysOf("Language/ChineseSimplified"));
    LanguageManager& languages = LanguageManager::Instance();
    for (SystemLanguage language : {SystemLanguage::English, SystemLanguage::ChineseSimplified})
    {
        languages.SetLanguage(language);
        SCOPED_TRACE(languages.CurLanguageName());
        const auto age = engine::Resources::LoadText("SDKLanguage/Age_" + languages.CurLanguageName());
        ASSERT_TRUE(age.has_value());
        // The age text must keep this marker in both languages.
        EXPECT_NE(age->find("##AGE##"), std::string::npos);
        for (const char* picture : {"age8", "age12", "age16"})
            EXPECT_NE(languages.GetSprite(picture, true), nullptr) << picture;
    }
}

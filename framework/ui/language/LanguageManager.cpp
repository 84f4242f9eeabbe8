/*
 * Holds the texts of the current language in one map and builds sprites from that language's
 * picture folder. SetLanguage drives the state: it reduces the request to simplified Chinese or
 * English, refills the map from two tables and raises the change event. GetText and GetSprite then
 * read what it left behind.
 */
#include "framework/ui/language/LanguageManager.h"

#include <nlohmann/json.hpp>

#include "base/FieldReader.h"
#include "base/JsonText.h"
#include "engine/core/Device.h"
#include "engine/core/Resources.h"
#include "engine/render/Texture.h"
#include "engine/ui/Sprite.h"
#include "framework/core/FrameworkConfig.h"
#include "framework/core/utility/Debug.h"

namespace KorvelFramework
{

LanguageManager& LanguageManager::Instance()
{
    if (!instance)
        instance.reset(new LanguageManager());
    return *instance;
}

LanguageManager* LanguageManager::Existing() { return instance.get(); }

void LanguageManager::Shutdown() { instance.reset(); }

// instance is still null while this runs, so nothing called from here may use Instance(), which
// would construct a second manager.
LanguageManager::LanguageManager() { SetLanguage(SystemLanguageFromCode(engine::Device::SystemLanguage())); }

void LanguageManager::SetLanguage(SystemLanguage language)
{
    // Loading never overwrites a key, so without this clear the old language's texts would survive
    // the switch.
    _languagesText.clear();
    const bool chinese = language == SystemLanguage::Chinese || language == SystemLanguage::ChineseSimplified ||
                         language == SystemLanguage::ChineseTraditional;
    _curLanguage = chinese ? SystemLanguage::ChineseSimplified : SystemLanguage::English;
    // Loaded before the game's table, so the SDK's text wins when both hold the same key.
    LoadSDKLanguageText();
    LoadGameLanguageText();
    // Raised last, so handlers that call GetText already see the new tables.
    ChangeLanguageAction.Invoke();
}

void LanguageManager::LoadSDKLanguageText() { LoadLanguageText(SDK_TEXT_PATH + CurLanguageName()); }

void LanguageManager::LoadGameLanguageText() { LoadLanguageText(FrameworkConfig::GameLanguageTextPath + CurLanguageName()); }

void LanguageManager::LoadLanguageText(const std::string& path)
{
    const std::optional<std::string> text = engine::Resources::LoadText(path);
    nlohmann::ordered_json document;
    base::FieldReader table(document, path);
    // Without text the document stays null and falls into the same error branch as a table that is
    // not an object.
    if (text && !text->empty())
        table.Parse(*text, document);
    if (!table.IsObject() || table.Size() == 0)
    {
        Utility::Debug::LogSDK("LanguageManager.LoadLanguageText.error path = " + path);
        return;
    }
    table.EachMember([&](const std::string& key, const base::FieldReader& value) {
        if (!value.IsText())
        {
            Utility::Debug::LogSDK("LanguageManager.LoadLanguageText.error path = " + path + " key " + key +
                                   " is not a text");
            return true;
        }
        // emplace leaves an existing entry alone and reports false in second, which is how a
        // repeat is noticed.
        if (!_languagesText.emplace(key, value.AsText()).second)
            Utility::Debug::LogSDK("LanguageManager.LoadLanguageText.error path = " + path + " repeats the key " + key);
        return true;
    });
}

bool LanguageManager::HasText(const std::string& key) const { return _languagesText.count(key) != 0; }

std::string LanguageManager::GetText(const std::string& key) const
{
    const auto it = _languagesText.find(key);
    if (it != _languagesText.end())
        return it->second;
    Utility::Debug::LogSDK("LanguageManager.GetText.error not exit key " + key);
    return key;
}

std::shared_ptr<engine::Sprite> LanguageManager::GetSprite(const std::string& key, bool sdk) const
{
    const std::string folder = sdk ? std::string(SDK_SPRITE_PATH) : FrameworkConfig::GameLanguageImagePath;
    // The path has no extension: key "logo" in English with sdk set gives
    // "SDKTextures/Language/English/logo".
    const std::string path = folder + CurLanguageName() + "/" + key;
    // Looked up first, so a missing picture gives this one line and not the loader's too.
    std::shared_ptr<engine::Texture> texture;
    if (engine::Resources::FindFile(path, {".png", ".jpg", ".jpeg"}))
        texture = engine::Texture::Load(path);
    // Covers both a file that was not found and a texture that failed to load.
    if (!texture)
    {
        Utility::Debug::LogSDK("LanguageManager.GetSprite.error path = " + path);
        return nullptr;
    }
    auto sprite = engine::Sprite::FromTexture(texture);
    sprite->SetName(key);
    return sprite;
}

} // namespace KorvelFramework

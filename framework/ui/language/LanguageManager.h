#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/Event.h"
#include "framework/ui/language/SystemLanguage.h"

namespace engine
{
class Sprite;
}

namespace KorvelFramework
{

/// The framework's texts and pictures in the player's language: simplified Chinese when the device's
/// system language is any Chinese, English otherwise. Two key-to-text tables are loaded for the
/// current language into one map, the SDK's ("SDKLanguage/" + name) and the game's
/// (FrameworkConfig::GameLanguageTextPath + name), where name is "ChineseSimplified" or "English".
/// Pictures come from "SDKTextures/Language/<name>/<key>" or GameLanguageImagePath + "<name>/<key>".
///
/// The game's own screens do not follow this language: they follow the persistent IsChinese setting
/// (see LanguageAdaptation). Main thread only.
class LanguageManager
{
public:
    /// The process-wide manager; made on first use with the device's system language.
    static LanguageManager& Instance();
    /// The manager if it exists, else null (never creates it).
    static LanguageManager* Existing();
    /// Destroys the manager; the next Instance() reads the device's language again.
    static void Shutdown();

    /// Raised after every language change (the bound labels and images refresh).
    engine::Event<> ChangeLanguageAction;

    /// Selects the language (Chinese, ChineseSimplified and ChineseTraditional give ChineseSimplified,
    /// everything else English), reloads both tables and raises ChangeLanguageAction.
    void SetLanguage(SystemLanguage language);
    /// The text of a key; the key itself (and one SDK log line) when the tables lack it.
    std::string GetText(const std::string& key) const;
    /// True when the tables hold the key.
    bool HasText(const std::string& key) const;
    /// A new sprite of the key's picture in the current language (`sdk`: the SDK's pictures, else the
    /// game's); null (and one SDK log line) when the picture is missing.
    std::shared_ptr<engine::Sprite> GetSprite(const std::string& key, bool sdk) const;
    /// The current language: English or ChineseSimplified.
    SystemLanguage CurLanguage() const { return _curLanguage; }
    /// The current language's resource name ("English", "ChineseSimplified").
    std::string CurLanguageName() const { return SystemLanguageName(_curLanguage); }

    /// Adds the SDK's table of the current language.
    void LoadSDKLanguageText();
    /// Adds the game's table of the current language.
    void LoadGameLanguageText();
    /// Adds the pairs of a table resource (a JSON object of strings); a missing, empty or malformed
    /// table adds nothing and logs "LanguageManager.LoadLanguageText.error path = " + path. A key that
    /// an earlier table already has is a data error: logged, and the earlier text kept.
    void LoadLanguageText(const std::string& path);

    /// Folder of the SDK's tables.
    static constexpr const char* SDK_TEXT_PATH = "SDKLanguage/";
    /// Folder of the SDK's pictures (then "<language>/<key>").
    static constexpr const char* SDK_SPRITE_PATH = "SDKTextures/Language/";

    LanguageManager(const LanguageManager&) = delete;
    LanguageManager& operator=(const LanguageManager&) = delete;

private:
    LanguageManager();

    SystemLanguage _curLanguage = SystemLanguage::English;
    std::unordered_map<std::string, std::string> _languagesText;

    static inline std::unique_ptr<LanguageManager> instance;
};

} // namespace KorvelFramework

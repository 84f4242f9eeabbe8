/*
 * Maps device language codes to the enum, and the enum to one of two resource names.
 */
#include "framework/ui/language/SystemLanguage.h"

#include <algorithm>
#include <cctype>

namespace KorvelFramework
{

SystemLanguage SystemLanguageFromCode(const std::string& code)
{
    // Region and script are cut off, so "zh-Hant-TW" gives "zh" and then plain Chinese. An empty
    // code gives Unknown.
    std::string lower = code.substr(0, 2);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    if (lower == "zh")
        return SystemLanguage::Chinese;
    if (lower == "en")
        return SystemLanguage::English;
    if (lower == "fr")
        return SystemLanguage::French;
    if (lower == "de")
        return SystemLanguage::German;
    if (lower == "ja")
        return SystemLanguage::Japanese;
    return SystemLanguage::Unknown;
}

std::string SystemLanguageName(SystemLanguage language)
{
    // Plain Chinese and ChineseTraditional yield "English" here, so LanguageManager::SetLanguage
    // turns them into ChineseSimplified first.
    return language == SystemLanguage::ChineseSimplified ? "ChineseSimplified" : "English";
}

} // namespace KorvelFramework

#pragma once

#include <string>

namespace KorvelFramework
{

/// The device's system language, as the platform numbers it (only the values the framework tells
/// apart are named; every other language is Unknown and reads as English).
enum class SystemLanguage : int
{
    Unknown = -1,
    Chinese = 6,
    English = 10,
    French = 14,
    German = 15,
    Japanese = 22,
    ChineseSimplified = 40,
    ChineseTraditional = 41,
};

/// The language of a two-letter code of the device ("zh" Chinese, "en" English, ...); Unknown otherwise.
SystemLanguage SystemLanguageFromCode(const std::string& code);
/// The name of a table language as its resources are named: "ChineseSimplified" or "English".
std::string SystemLanguageName(SystemLanguage language);

} // namespace KorvelFramework

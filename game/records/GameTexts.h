#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include "base/Result.h"
#include "engine/core/Event.h"

namespace game
{

/// The game's own texts in the player's language: the key → text tables "Texts/English" and
/// "Texts/ChineseSimplified", chosen by the IsChinese setting. A key missing from the table reads as
/// the key itself, so a gap shows on screen instead of an empty label; a table that cannot be read at all
/// stops the game at start-up (Check), as any other refused data file does.
class GameTexts
{
public:
    static constexpr const char* ENGLISH = "Texts/English";
    static constexpr const char* CHINESE = "Texts/ChineseSimplified";

    /// The text of a key in the current language.
    static std::string Get(std::string_view key);
    /// The text of a key with its placeholders filled (see TextFormat).
    static std::string Format(std::string_view key, std::initializer_list<std::string_view> arguments);
    /// The key of a text that names a number of things: key + "_one" for exactly one, when the table has
    /// it ("COIN" beside "COINS"), else the key itself.
    static std::string CountedKey(std::string_view key, long long count);
    /// Runs `refresh` after every change of language for as long as the subscription is kept: whatever
    /// writes a text of its own (a title with a number, a price caption) writes it again then.
    static engine::Subscription FollowLanguage(std::function<void()> refresh);
    /// True when the current language's table has the key.
    static bool Has(std::string_view key);
    /// Loads both tables; a failure with the problem ("Texts/English: not valid JSON (...)") when either
    /// is missing, malformed or holds a value that is not a text: the game refuses its data then.
    static base::Result<> Check();
    /// Forgets the loaded tables (after the data folder or the language changed, and at the game's
    /// shutdown).
    static void Reload();
};

} // namespace game

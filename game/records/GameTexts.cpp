/*
 * Looks up the game's texts in one of two tables, picked by the language setting at each call. A
 * table is read on first use and kept in a service slot, together with the problem that made it
 * unusable, if there was one. Lookups ignore that problem and fall back to the key, while Check
 * reports it. Reload empties the slot, so the next lookup reads from the resources again.
 */
#include "game/records/GameTexts.h"

#include <map>
#include <optional>

#include "base/FieldReader.h"
#include "engine/core/Resources.h"
#include "engine/core/ServiceSlot.h"
#include "gamekit/settings/Settings.h"
#include "game/records/TextFormat.h"

namespace game
{
namespace
{
struct Table
{
    bool loaded = false;
    std::map<std::string, std::string, std::less<>> texts;
    std::string problem;
};

// Reads a table; the problem (naming the table and the key) when it cannot be used.
std::string Read(const char* path, Table& table)
{
    const std::optional<std::string> text = engine::Resources::LoadText(path);
    if (!text)
        return std::string(path) + ": the text table is missing";
    nlohmann::ordered_json json;
    base::FieldReader document(path);
    if (!document.Parse(*text, json))
        return document.Error();
    base::FieldReader texts(json, path);
    if (!texts.IsObject())
        texts.Fail("", "must be an object of key to text");
    texts.EachMember([&](const std::string& key, const base::FieldReader& value) {
        if (!value.IsText())
            return texts.Fail(key, "must be a text");
        table.texts[key] = value.AsText();
        return true;
    });
    return texts.Error();
}

/// The English and the Chinese table, each read on first use.
struct Tables
{
    Table byLanguage[2];
};

// Emptied by the game's shutdown, so a second session reads the tables afresh.
engine::ServiceSlot<Tables> tables;

Table& TableFor(bool chinese)
{
    Table& table = tables.Get().byLanguage[chinese ? 1 : 0];
    if (!table.loaded)
    {
        // Set before reading, so a table that fails is not read again at every lookup.
        table.loaded = true;
        // A table that cannot be read is told once, by the start-up check that refuses the data.
        table.problem = Read(chinese ? GameTexts::CHINESE : GameTexts::ENGLISH, table);
        // Reading may stop halfway with some texts already stored; clearing them makes every key
        // of a refused table read as itself rather than only some.
        if (!table.problem.empty())
            table.texts.clear();
    }
    return table;
}

Table& Current()
{
    return TableFor(gamekit::Settings::IsChinese());
}
} // namespace

std::string GameTexts::Get(std::string_view key)
{
    const Table& table = Current();
    const auto it = table.texts.find(key);
    return it == table.texts.end() ? std::string(key) : it->second;
}

std::string GameTexts::Format(std::string_view key, std::initializer_list<std::string_view> arguments)
{
    // A missing key is itself used as the pattern, because Get falls back to it.
    return TextFormat::Format(Get(key), arguments);
}

std::string GameTexts::CountedKey(std::string_view key, long long count)
{
    std::string one = std::string(key) + "_one";
    // Has looks in the current language only, so one language can have a "_one" text while the
    // other uses the plain key for a count of 1.
    return count == 1 && Has(one) ? one : std::string(key);
}

engine::Subscription GameTexts::FollowLanguage(std::function<void()> refresh)
{
    return engine::Subscription(gamekit::Settings::OnSettingChanged(),
                                [refresh = std::move(refresh)](gamekit::SettingKey setting, bool) {
                                    // The event reports other settings too; only a language change
                                    // calls for new texts.
                                    if (setting == gamekit::SettingKey::IsChinese)
                                        refresh();
                                });
}

bool GameTexts::Has(std::string_view key)
{
    const Table& table = Current();
    return table.texts.find(key) != table.texts.end();
}

base::Result<> GameTexts::Check()
{
    // Both tables are loaded whatever the current language, so a broken one shows before the
    // player switches to it. The first problem found is returned, English before Chinese.
    for (const bool chinese : {false, true})
    {
        if (const Table& table = TableFor(chinese); !table.problem.empty())
        {
            return base::Result<>::Failure(table.problem);
        }
    }
    return base::Result<>::Success();
}

void GameTexts::Reload()
{
    tables.Shutdown();
}

} // namespace game

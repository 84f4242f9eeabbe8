/*
 * Looks up the game's texts by key in the Chinese or the English table, as the settings say at the
 * time of the call. Each table is read from its JSON resource at the first lookup that needs it
 * and then kept until a reload empties it. A key without a text comes back as itself, so a gap
 * shows on screen.
 */
#include "game/flow/GameTexts.h"

#include <map>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "gamekit/settings/Settings.h"
#include "game/flow/TextFormat.h"

namespace game
{
namespace
{
struct Table
{
    bool loaded = false;
    std::map<std::string, std::string, std::less<>> texts;
};

Table& TableFor(bool chinese)
{
    static Table tables[2];
    Table& table = tables[chinese ? 1 : 0];
    if (!table.loaded)
    {
        // Set before the read, so a missing table is logged once and not at each lookup.
        table.loaded = true;
        const char* path = chinese ? GameTexts::CHINESE : GameTexts::ENGLISH;
        const std::optional<nlohmann::ordered_json> json = engine::Resources::LoadJson(path);
        if (!json || !json->is_object())
        {
            engine::Log::Error(std::string("GameTexts: the text table ") + path + " is missing or not an object");
            return table;
        }
        for (auto it = json->begin(); it != json->end(); ++it)
        {
            if (it.value().is_string())
            {
                table.texts[it.key()] = it.value().get<std::string>();
            }
        }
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
    return TextFormat::Format(Get(key), arguments);
}

bool GameTexts::Has(std::string_view key)
{
    const Table& table = Current();
    return table.texts.find(key) != table.texts.end();
}

void GameTexts::Reload()
{
    // The fresh table has its loaded flag off, so the next lookup reads the resource again.
    TableFor(false) = Table();
    TableFor(true) = Table();
}

} // namespace game

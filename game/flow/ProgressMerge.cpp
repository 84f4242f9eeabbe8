#include "game/flow/ProgressMerge.h"

#include <algorithm>
#include <string>

#include "game/flow/GameController.h"
#include "game/meta/StoreItemSave.h"

namespace game
{
namespace
{
using Json = nlohmann::ordered_json;

constexpr const char* CURRENCY_PREFIX = "Currency: ";
constexpr const char* UPGRADE_PREFIX = "Upgrade: ";

bool Starts(const std::string& name, const char* prefix) { return name.rfind(prefix, 0) == 0; }

/// A whole-number field of a record, or `fallback`.
int Field(const Json& record, const char* field, int fallback = 0)
{
    const auto found = record.is_object() ? record.find(field) : record.end();
    return found != record.end() && found->is_number_integer() ? found->get<int>() : fallback;
}

bool Flag(const Json& record, const char* field)
{
    const auto found = record.is_object() ? record.find(field) : record.end();
    return found != record.end() && found->is_boolean() && found->get<bool>();
}

/// The higher value of one whole-number field, the rest of the record as downloaded.
Json Higher(Json downloaded, const Json& local, const char* field)
{
    downloaded[field] = std::max(Field(downloaded, field), Field(local, field));
    return downloaded;
}

Json Product(Json downloaded, const Json& local)
{
    downloaded["isUnlocked"] = Flag(downloaded, "isUnlocked") || Flag(local, "isUnlocked");
    return Higher(std::move(downloaded), local, "rewardedVideoWatchedAmount");
}
} // namespace

int ProgressMerge::Level(const Json& records)
{
    const auto found = records.is_object() ? records.find(GameController::LEVEL_ID_SAVE) : records.end();
    return found != records.end() ? Field(*found, "value") : 0;
}

Json ProgressMerge::Merge(const Json& local, const Json& downloaded)
{
    const bool localAhead = Level(local) > Level(downloaded);
    Json merged = local.is_object() ? local : Json::object();
    if (!downloaded.is_object())
        return merged;
    for (auto it = downloaded.begin(); it != downloaded.end(); ++it)
    {
        const std::string& name = it.key();
        const auto mine = merged.find(name);
        if (mine == merged.end() || !it.value().is_object() || !mine->is_object())
        {
            merged[name] = it.value();
            continue;
        }
        if (name == GameController::LEVEL_ID_SAVE)
            *mine = Higher(it.value(), *mine, "value");
        else if (Starts(name, UPGRADE_PREFIX))
            *mine = Higher(it.value(), *mine, "upgradeLevel");
        else if (Starts(name, StoreItemSave::SAVE_PREFIX))
            *mine = Product(it.value(), *mine);
        else if (!(Starts(name, CURRENCY_PREFIX) && localAhead))
            *mine = it.value();
    }
    return merged;
}

} // namespace game

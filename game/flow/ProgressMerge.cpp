#include "game/flow/ProgressMerge.h"

#include <algorithm>
#include <string>

#include "base/FieldReader.h"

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
    const base::FieldReader value = base::FieldReader(record, "save").Member(field);
    return value.IsWholeNumber() ? static_cast<int>(value.AsWholeNumber()) : fallback;
}

bool Flag(const Json& record, const char* field) { return base::FieldReader(record, "save").Member(field).AsFlag(); }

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
    return Field(base::FieldReader(records, "saves").Member(GameController::LEVEL_ID_SAVE).Json(), "value");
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

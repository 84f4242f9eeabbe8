/*
 * Merges two sets of saved records by the kind of record, told from its name. Merge starts from a
 * copy of the local records and goes through the downloaded ones, choosing for each the downloaded
 * value, a field-by-field combination or the local value. Level reads the number that decides
 * whose currencies count.
 */
#include "game/flow/ProgressMerge.h"

#include <algorithm>
#include <string>

#include "base/FieldReader.h"
#include "gamekit/save/RecordWriter.h"
#include "game/flow/GameController.h"
#include "game/meta/StoreItemSave.h"

namespace game
{
namespace
{
using Json = nlohmann::ordered_json;

constexpr const char* CURRENCY_PREFIX = "Currency: ";
constexpr const char* UPGRADE_PREFIX = "Upgrade: ";

// rfind with position 0 tests only the start of the name and does not search the rest.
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
    // A missing or non-numeric field counts as 0, so a valid positive number on the other side
    // wins.
    const int higher = std::max(Field(downloaded, field), Field(local, field));
    gamekit::RecordWriter(downloaded).Set(field, higher);
    return downloaded;
}

// Unlocked on either side is enough, and the larger count of watched videos is kept.
Json Product(Json downloaded, const Json& local)
{
    const bool unlocked = Flag(downloaded, "isUnlocked") || Flag(local, "isUnlocked");
    gamekit::RecordWriter(downloaded).Set("isUnlocked", unlocked);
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
    // Local records that are not an object count as none, so the downloaded ones are taken over.
    Json merged = base::FieldReader(local, "saves").IsObject() ? local : Json::object();
    base::FieldReader(downloaded, "saves").EachMember([&](const std::string& name, const base::FieldReader& theirs) {
        const auto mine = merged.find(name);
        // Fields can be combined only when both sides hold objects. Otherwise the downloaded
        // record replaces the local one whole.
        if (mine == merged.end() || !theirs.IsObject() || !base::FieldReader(*mine, "saves").IsObject())
        {
            merged[name] = theirs.Json();
            return true;
        }
        // With local level 7 and downloaded level 5, the level stays 7 and the currencies stay
        // local, while records of no special kind still come from the download.
        if (name == GameController::LEVEL_ID_SAVE)
            *mine = Higher(theirs.Json(), *mine, "value");
        else if (Starts(name, UPGRADE_PREFIX))
            *mine = Higher(theirs.Json(), *mine, "upgradeLevel");
        else if (Starts(name, StoreItemSave::SAVE_PREFIX))
            *mine = Product(theirs.Json(), *mine);
        else if (!(Starts(name, CURRENCY_PREFIX) && localAhead))
            *mine = theirs.Json();
        return true;
    });
    return merged;
}

} // namespace game

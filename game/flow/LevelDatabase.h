#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/FieldReader.h"
#include "base/Result.h"
#include "game/records/Level.h"
#include "game/records/Prop.h"

namespace game
{

/// Reads a packaged text resource by its path without extension ("Levels/Level_00"); nothing when there
/// is no such resource.
using ResourceReader = std::function<std::optional<std::string>(const std::string& path)>;

/// Every level in play order and the catalogue of props they place. Shared, read-only data: the level
/// controller holds one and hands out levels by number.
///
/// The database document names its parts by resource path:
/// {"themes": [...], "props": "Props/PropCatalogue", "levels": ["Levels/Level_00", ...]}.
struct LevelDatabase
{
    /// Levels in play order; at least one.
    std::vector<Level> levels;
    /// Theme names that themeId values refer to (not read at run time).
    std::vector<std::string> themes;
    /// The prop catalogue; a placement's propId indexes it.
    std::vector<Prop> props;

    /// The level for a level number: the list wraps around from the end to the start, so the game never
    /// runs out of levels. A negative number (a damaged save) wraps the same way instead of indexing
    /// before the list.
    const Level& GetLevel(int32_t levelId) const;
    /// The index into `levels` that GetLevel(levelId) returns.
    std::size_t LevelIndex(int32_t levelId) const;
    /// The catalogue prop `propId`; the id must be a valid index (the loader has checked every placement).
    const Prop& GetProp(int32_t propId) const;
    /// The sum of the costs of a level's placements: the value that completes it.
    int32_t MaxPrice(const Level& level) const;

    /// Checks that the hole can open the ground wherever it may go in every level, whichever level a run
    /// starts with (the ground is sized once, from the first level of a run): each level's rectangle and
    /// spawn point, widened by each of `holeRadii`, lie inside every level's ground square. A level whose
    /// square is smaller than the hole (placements only at x = ±0.3, say) would make an opening that
    /// nothing falls through. Empty when all is well, else the first level and radius at fault.
    std::string CheckHoleReach(const std::vector<float>& holeRadii, const std::vector<std::string>& labels) const;

    /// Loads the database document and, through `read`, the prop catalogue and every level it names.
    /// A refusal names the file and field at fault.
    static base::Result<LevelDatabase> Load(std::string_view text, std::string_view label,
                                          const ResourceReader& read);
    /// Checks records loaded separately against each other (theme ids, prop ids, level values) and joins
    /// them. `labels` names the levels in order and then the catalogue, for the messages.
    static base::Result<LevelDatabase> Assemble(std::vector<std::string> themes, std::vector<Prop> props,
                                              std::vector<Level> levels, const std::vector<std::string>& labels);
};

} // namespace game

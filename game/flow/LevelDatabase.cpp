/*
 * Answers lookups of levels and props by id, and builds the database from text or from parts
 * already read. Assemble checks the references between themes, props and levels before it fills a
 * database. These checks cover what the lookups merely assert: at least one level, known prop ids
 * and a level value that fits 32 bits.
 */
#include "game/flow/LevelDatabase.h"

#include <cassert>
#include <limits>

#include "game/flow/LevelDatabaseLoader.h"

namespace game
{

// Wraps an id into the list in both directions. With 5 levels, 7 gives 2, and -1 gives (-1 + 5) %
// 5 = 4; adding the count is needed because % keeps the sign in C++. The 64-bit values keep that
// sum from overflowing, and an empty list would divide by zero.
std::size_t LevelDatabase::LevelIndex(int32_t levelId) const
{
    assert(!levels.empty());
    const int64_t count = static_cast<int64_t>(levels.size());
    const int64_t index = ((static_cast<int64_t>(levelId) % count) + count) % count;
    return static_cast<std::size_t>(index);
}

const Level& LevelDatabase::GetLevel(int32_t levelId) const
{
    return levels[LevelIndex(levelId)];
}

const Prop& LevelDatabase::GetProp(int32_t propId) const
{
    assert(propId >= 0 && static_cast<std::size_t>(propId) < props.size());
    return props[static_cast<std::size_t>(propId)];
}

// A prop placed several times counts each time. The sum is kept in 64 bits, so the range can be
// tested before it is narrowed.
int32_t LevelDatabase::MaxPrice(const Level& level) const
{
    int64_t total = 0;
    for (const PropPlacement& placement : level.props)
    {
        total += GetProp(placement.propId).cost;
    }
    // The loader refuses levels whose value does not fit.
    assert(total <= INT32_MAX);
    return static_cast<int32_t>(total);
}

// The ground is built once, for the first level played, and stays for later ones. So each level's
// ground is tried against each level and radius: 10 levels and 4 radii make up to 400 tests. The
// first misfit is described; an empty string means that all fit.
std::string LevelDatabase::CheckHoleReach(const std::vector<float>& holeRadii,
                                          const std::vector<std::string>& labels) const
{
    const auto name = [&](std::size_t i) { return i < labels.size() ? labels[i] : "level " + std::to_string(i); };
    for (std::size_t first = 0; first < levels.size(); ++first)
    {
        const float halfSize = levels[first].Bounds().GroundHalfSize();
        for (std::size_t played = 0; played < levels.size(); ++played)
        {
            for (const float radius : holeRadii)
            {
                if (!levels[played].Bounds().HoleStaysInside(halfSize, radius))
                {
                    return name(played) + ": with a hole of radius " + std::to_string(radius) +
                           " the level reaches beyond the ground of " + name(first) + " (half side " +
                           std::to_string(halfSize) + "), where the hole cannot open it";
                }
            }
        }
    }
    return {};
}

base::Result<LevelDatabase> LevelDatabase::Load(std::string_view text, std::string_view label,
                                                      const ResourceReader& read)
{
    LevelDatabaseLoader loader{std::string(text), std::string(label), read};
    // With no limit on placements the loop still asks until the loader reports that it is
    // finished, since Take belongs after the last step.
    while (!loader.Step(std::numeric_limits<std::size_t>::max()))
    {
    }
    return loader.Take();
}

base::Result<LevelDatabase> LevelDatabase::Assemble(std::vector<std::string> themes, std::vector<Prop> props,
                                                  std::vector<Level> levels, const std::vector<std::string>& labels)
{
    using Result = base::Result<LevelDatabase>;
    // labels: one per level, then the catalogue's; fall back to plain numbering when short.
    const auto labelOf = [&labels](std::size_t index, const std::string& fallback) {
        return index < labels.size() ? labels[index] : fallback;
    };
    // The catalogue's label follows the level labels: with 3 levels it is labels[3].
    const std::string catalogueLabel = labelOf(levels.size(), "prop catalogue");
    if (levels.empty())
    {
        return Result::Failure("level database: levels: must hold at least one level");
    }
    const int32_t themeCount = static_cast<int32_t>(themes.size());
    for (std::size_t i = 0; i < props.size(); ++i)
    {
        // Ids are indices from zero, so with 3 themes the first one refused at the top is 3.
        if (props[i].themeId >= themeCount)
        {
            base::FieldReader reader(catalogueLabel);
            reader.Fail(base::FieldReader::Field(base::FieldReader::Element("props", i), "themeId"),
                        "theme " + std::to_string(props[i].themeId) + " does not exist (" +
                            std::to_string(themeCount) + " themes)");
            return Result::Failure(reader.Error());
        }
    }
    for (std::size_t i = 0; i < levels.size(); ++i)
    {
        const Level& level = levels[i];
        // Used here only to word an error with the level's label and the field's path.
        base::FieldReader reader(labelOf(i, "level " + std::to_string(i)));
        if (level.themeId >= themeCount)
        {
            reader.Fail("themeId", "theme " + std::to_string(level.themeId) + " does not exist (" +
                                       std::to_string(themeCount) + " themes)");
            return Result::Failure(reader.Error());
        }
        int64_t total = 0;
        for (std::size_t p = 0; p < level.props.size(); ++p)
        {
            const int32_t propId = level.props[p].propId;
            // Has to come before the cost is added below, which indexes the catalogue with this
            // id.
            if (propId < 0 || static_cast<std::size_t>(propId) >= props.size())
            {
                reader.Fail(base::FieldReader::Field(base::FieldReader::Element("props", p), "propId"),
                            "unknown prop id " + std::to_string(propId));
                return Result::Failure(reader.Error());
            }
            total += props[static_cast<std::size_t>(propId)].cost;
        }
        // The value is the divisor of the level's progress and must fit the running total.
        if (total <= 0 || total > INT32_MAX)
        {
            reader.Fail("props", "the placements are worth " + std::to_string(total) +
                                     " in all; a level must be worth between 1 and " + std::to_string(INT32_MAX));
            return Result::Failure(reader.Error());
        }
    }
    // The parts are moved in only after all checks have passed, so a failure never hands out a
    // half-filled database.
    LevelDatabase database;
    database.themes = std::move(themes);
    database.props = std::move(props);
    database.levels = std::move(levels);
    return Result::Success(std::move(database));
}

} // namespace game

#include "game/flow/LevelDatabase.h"

#include <cassert>

namespace game
{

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

engine::LoadResult<LevelDatabase> LevelDatabase::Load(std::string_view text, std::string_view label,
                                              const ResourceReader& read)
{
    using Result = engine::LoadResult<LevelDatabase>;
    engine::FieldReader reader(label);
    engine::Json document;
    if (!reader.Parse(text, document))
    {
        return Result::Failure(reader.Error());
    }
    std::vector<std::string> themes;
    const engine::Json* themeList = reader.ReadArray(document, "", "themes", 1);
    for (std::size_t i = 0; themeList != nullptr && i < themeList->size(); ++i)
    {
        std::string theme;
        reader.StringValue((*themeList)[i], engine::FieldReader::Element("themes", i), theme, false);
        themes.push_back(std::move(theme));
    }
    std::string catalogueName;
    reader.ReadResourcePath(document, "", "props", catalogueName);
    std::vector<std::string> levelNames;
    const engine::Json* levelList = reader.ReadArray(document, "", "levels", 1);
    for (std::size_t i = 0; levelList != nullptr && i < levelList->size(); ++i)
    {
        std::string name;
        reader.ResourcePathValue((*levelList)[i], engine::FieldReader::Element("levels", i), name);
        levelNames.push_back(std::move(name));
    }
    if (reader.Failed())
    {
        return Result::Failure(reader.Error());
    }

    const std::optional<std::string> catalogueText = read(catalogueName);
    if (!catalogueText)
    {
        reader.Fail("props", "the prop catalogue \"" + catalogueName + "\" does not exist");
        return Result::Failure(reader.Error());
    }
    engine::LoadResult<std::vector<Prop>> props = Prop::LoadCatalogue(*catalogueText, catalogueName);
    if (!props.Ok())
    {
        return Result::Failure(props.error);
    }

    std::vector<Level> levels;
    for (std::size_t i = 0; i < levelNames.size(); ++i)
    {
        const std::optional<std::string> levelText = read(levelNames[i]);
        if (!levelText)
        {
            reader.Fail(engine::FieldReader::Element("levels", i), "the level \"" + levelNames[i] + "\" does not exist");
            return Result::Failure(reader.Error());
        }
        engine::LoadResult<Level> level =
            Level::Load(*levelText, levelNames[i], static_cast<int32_t>(props.value->size()));
        if (!level.Ok())
        {
            return Result::Failure(level.error);
        }
        levels.push_back(std::move(*level.value));
    }
    std::vector<std::string> labels = levelNames;
    labels.push_back(catalogueName);
    return Assemble(std::move(themes), std::move(*props.value), std::move(levels), labels);
}

engine::LoadResult<LevelDatabase> LevelDatabase::Assemble(std::vector<std::string> themes, std::vector<Prop> props,
                                                  std::vector<Level> levels, const std::vector<std::string>& labels)
{
    using Result = engine::LoadResult<LevelDatabase>;
    // labels: one per level, then the catalogue's; fall back to plain numbering when short.
    const auto labelOf = [&labels](std::size_t index, const std::string& fallback) {
        return index < labels.size() ? labels[index] : fallback;
    };
    const std::string catalogueLabel = labelOf(levels.size(), "prop catalogue");
    if (levels.empty())
    {
        return Result::Failure("level database: levels: must hold at least one level");
    }
    const int32_t themeCount = static_cast<int32_t>(themes.size());
    for (std::size_t i = 0; i < props.size(); ++i)
    {
        if (props[i].themeId >= themeCount)
        {
            engine::FieldReader reader(catalogueLabel);
            reader.Fail(engine::FieldReader::Field(engine::FieldReader::Element("props", i), "themeId"),
                        "theme " + std::to_string(props[i].themeId) + " does not exist (" +
                            std::to_string(themeCount) + " themes)");
            return Result::Failure(reader.Error());
        }
    }
    for (std::size_t i = 0; i < levels.size(); ++i)
    {
        const Level& level = levels[i];
        engine::FieldReader reader(labelOf(i, "level " + std::to_string(i)));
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
            if (propId < 0 || static_cast<std::size_t>(propId) >= props.size())
            {
                reader.Fail(engine::FieldReader::Field(engine::FieldReader::Element("props", p), "propId"),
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
    LevelDatabase database;
    database.themes = std::move(themes);
    database.props = std::move(props);
    database.levels = std::move(levels);
    return Result::Success(std::move(database));
}

} // namespace game

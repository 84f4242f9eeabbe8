#include "game/flow/LevelDatabaseLoader.h"

#include <cassert>
#include <utility>

#include "engine/core/FieldReader.h"

namespace game
{

LevelDatabaseLoader::LevelDatabaseLoader(std::string documentText, std::string documentLabel,
                                         ResourceReader reader)
    : text(std::move(documentText)), label(std::move(documentLabel)), read(std::move(reader))
{
}

void LevelDatabaseLoader::Fail(std::string error)
{
    result = engine::LoadResult<LevelDatabase>::Failure(std::move(error));
}

bool LevelDatabaseLoader::ReadDocument()
{
    engine::FieldReader reader(label);
    engine::Json document;
    if (!reader.Parse(text, document))
    {
        Fail(reader.Error());
        return false;
    }
    const engine::Json* themeList = reader.ReadArray(document, "", "themes", 1);
    for (std::size_t i = 0; themeList != nullptr && i < themeList->size(); ++i)
    {
        std::string theme;
        reader.StringValue((*themeList)[i], engine::FieldReader::Element("themes", i), theme, false);
        themes.push_back(std::move(theme));
    }
    reader.ReadResourcePath(document, "", "props", catalogueName);
    const engine::Json* levelList = reader.ReadArray(document, "", "levels", 1);
    for (std::size_t i = 0; levelList != nullptr && i < levelList->size(); ++i)
    {
        std::string name;
        reader.ResourcePathValue((*levelList)[i], engine::FieldReader::Element("levels", i), name);
        levelNames.push_back(std::move(name));
    }
    if (reader.Failed())
    {
        Fail(reader.Error());
        return false;
    }

    const std::optional<std::string> catalogueText = read(catalogueName);
    if (!catalogueText)
    {
        reader.Fail("props", "the prop catalogue \"" + catalogueName + "\" does not exist");
        Fail(reader.Error());
        return false;
    }
    engine::LoadResult<std::vector<Prop>> catalogue = Prop::LoadCatalogue(*catalogueText, catalogueName);
    if (!catalogue.Ok())
    {
        Fail(catalogue.error);
        return false;
    }
    props = std::move(*catalogue.value);
    text.clear();
    documentRead = true;
    return true;
}

bool LevelDatabaseLoader::ReadLevel(std::size_t index, std::size_t& placements)
{
    const std::optional<std::string> levelText = read(levelNames[index]);
    if (!levelText)
    {
        engine::FieldReader reader(label);
        reader.Fail(engine::FieldReader::Element("levels", index),
                    "the level \"" + levelNames[index] + "\" does not exist");
        Fail(reader.Error());
        return false;
    }
    engine::LoadResult<Level> level =
        Level::Load(*levelText, levelNames[index], static_cast<int32_t>(props.size()));
    if (!level.Ok())
    {
        Fail(level.error);
        return false;
    }
    placements += level.value->props.size();
    levels.push_back(std::move(*level.value));
    return true;
}

bool LevelDatabaseLoader::Step(std::size_t placementBudget)
{
    if (IsDone())
    {
        return true;
    }
    if (!documentRead && !ReadDocument())
    {
        return true;
    }
    std::size_t placements = 0;
    bool first = true;
    while (levels.size() < levelNames.size() && (first || placements < placementBudget))
    {
        first = false;
        if (!ReadLevel(levels.size(), placements))
        {
            return true;
        }
    }
    if (levels.size() < levelNames.size())
    {
        return false;
    }
    std::vector<std::string> labels = levelNames;
    labels.push_back(catalogueName);
    result = LevelDatabase::Assemble(std::move(themes), std::move(props), std::move(levels), labels);
    return true;
}

engine::LoadResult<LevelDatabase> LevelDatabaseLoader::Take()
{
    assert(result.has_value());
    return std::move(*result);
}

} // namespace game

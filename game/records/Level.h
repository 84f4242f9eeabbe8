#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "base/FieldReader.h"
#include "base/Result.h"
#include "game/records/FinishTemplate.h"
#include "game/records/LevelBounds.h"
#include "game/records/PropPlacement.h"

namespace game
{

/// One level as authored: its prop placements, the two ground colours and the finish scene. The running
/// level derives its rectangle, centre, size and the hole's spawn point from the placements.
struct Level
{
    /// Theme of the level (an index into the database's theme names; not read at run time).
    int32_t themeId = 0;
    /// Authored size (not read at run time: the running size comes from the placements).
    glm::vec2 size{0.0f};
    /// Authored material names; the ground is built with the level controller's own materials.
    std::string groundMaterial;
    std::string voidMaterial;
    /// Colours for the ground material's "_BaseColor" and "_AdditionalColor".
    glm::vec4 groundMainColor{1.0f};
    glm::vec4 groundAdditionalColor{1.0f};
    /// The scene the swallowed props are delivered in.
    FinishTemplate finishTemplate;
    /// The placements, at least one; every propId indexes the prop catalogue.
    std::vector<PropPlacement> props;

    /// The rectangle of the placements.
    LevelBounds Bounds() const { return LevelBounds::FromPlacements(props); }

    /// Loads a level document from its text; `label` names the file, `propCount` is the size of the
    /// prop catalogue the placements refer to.
    static base::Result<Level> Load(std::string_view text, std::string_view label, int32_t propCount);
    /// The same from an already parsed document.
    static base::Result<Level> FromJson(const base::Json& document, std::string_view label, int32_t propCount);
};

} // namespace game

#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "base/FieldReader.h"
#include "base/Result.h"
#include "game/records/PropTemplate.h"

namespace game
{

/// One entry of the prop catalogue: a kind of thing the hole can swallow and what it is worth.
/// Placements refer to it by its index in the catalogue.
struct Prop
{
    /// Theme the prop belongs to (an index into the database's theme names; not read at run time).
    int32_t themeId = 0;
    /// Readable name, unique within the catalogue ("traffic_cone").
    std::string name;
    /// What a copy of the prop is built from.
    PropTemplate propTemplate;
    /// The prop's value: counted for the level's progress and paid as money when swallowed; 0 or more.
    int32_t cost = 0;
    /// Authored preview position (not read at run time).
    glm::vec3 spawnPosition{0.0f};

    /// Reads one catalogue entry; `index` is its place in the catalogue, which its "id" must repeat.
    static bool Read(base::FieldReader& reader, const base::Json& value, std::string_view field, std::size_t index,
                     Prop& out);

    /// Loads the prop catalogue document ({"props": [...]}) from its text; `label` names the file.
    static base::Result<std::vector<Prop>> LoadCatalogue(std::string_view text, std::string_view label);
    /// The same from an already parsed document.
    static base::Result<std::vector<Prop>> CatalogueFromJson(const base::Json& document, std::string_view label);
};

} // namespace game

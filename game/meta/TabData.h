#pragma once

#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "base/FieldReader.h"
#include "game/meta/PreviewType.h"
#include "game/meta/TabType.h"

namespace game
{

/// One tab of the store: a group of products of one tab type, with how it previews them.
struct TabData
{
    /// Persistent identity, unique among the tabs.
    std::string uniqueId;
    /// Label in English and Chinese.
    std::string name;
    std::string nameCn;
    TabType type = TabType::Skins;
    PreviewType previewType = PreviewType::Preview_2D;
    /// Template of the 3D preview stage; required for Preview_3D, empty otherwise allowed.
    std::string previewStageObject;
    /// Colour behind the large preview and behind each product tile.
    glm::vec4 backgroundColor{1.0f};
    glm::vec4 productBackgroundColor{1.0f};

    /// Reads a tab object ({"uniqueId", "name", "nameCn", "type", "previewType", "previewStageObject"?,
    /// "backgroundColor", "productBackgroundColor"}).
    static bool Read(base::FieldReader& reader, const base::Json& value, std::string_view field, TabData& out);
};

} // namespace game

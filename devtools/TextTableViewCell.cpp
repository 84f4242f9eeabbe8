/*
 * Shows a row's string in the first label found among the cell's children.
 */
#include "devtools/TextTableViewCell.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/ui/Label.h"

namespace KorvelDevTools
{

void TextTableViewCell::SetData(const std::any& data)
{
    auto* label = GetSceneObject().GetComponentInChildren<engine::Label>(true);
    if (!label)
        return;
    // The pointer form yields null for another type instead of throwing, leaving the label's text
    // unchanged.
    if (const auto* text = std::any_cast<std::string>(&data))
        label->SetText(*text);
}

void TextTableViewCell::ReadFields(TextTableViewCell& /*cell*/, base::FieldReader& /*fields*/) {}

} // namespace KorvelDevTools

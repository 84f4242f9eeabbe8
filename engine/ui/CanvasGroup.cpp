/*
 * Fills a group's settings from named fields, passing each current value as the default and
 * clamping alpha to 0..1 so the subtree is never over-brightened.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include "base/FieldReader.h"

namespace engine
{

void CanvasGroup::ReadFields(CanvasGroup& group, base::FieldReader& fields)
{
    group.alpha = std::clamp(fields.Float("alpha", group.alpha), 0.0f, 1.0f);
    group.interactable = fields.Bool("interactable", group.interactable);
    group.blocksRaycasts = fields.Bool("blocksRaycasts", group.blocksRaycasts);
    group.ignoreParentGroups = fields.Bool("ignoreParentGroups", group.ignoreParentGroups);
}

} // namespace engine

#pragma once

#include "engine/core/Component.h"
#include "engine/render/AlphaTarget.h"

namespace base
{
class FieldReader;
} // namespace base

namespace engine
{

/// Fades and gates a whole subtree at once: its alpha multiplies every graphic below it, and it
/// can make the controls below not interactable or let pointer events pass through them.
class CanvasGroup : public Component, public AlphaTarget
{
public:
    float alpha = 1.0f;
    /// Buttons and fields below take no clicks or typing while false.
    bool interactable = true;
    /// Graphics below are no pointer targets while false.
    bool blocksRaycasts = true;
    /// Groups above this one have no effect below it.
    bool ignoreParentGroups = false;

    /// See AlphaTarget: an animator's alpha track fades the subtree (a toast on its way out).
    void SetAnimatedAlpha(float value) override { alpha = value; }
    /// Reads "alpha", "interactable", "blocksRaycasts", "ignoreParentGroups".
    static void ReadFields(CanvasGroup& group, base::FieldReader& fields);
};

} // namespace engine

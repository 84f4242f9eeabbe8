/*
 * Computes a dialog's rest scale and writes it to the transform. OnCreate writes it at once unless
 * a scale animation is present, and OnLateUpdate recomputes it and writes only on a change.
 * appliedScale remembers the last scale written here. It starts at -1, so a dialog with an
 * animation still gets its first write once the show tween has ended.
 */
#include "framework/ui/dialog/DialogFix.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/ui/UiRect.h"
#include "framework/core/FrameworkConfig.h"
#include "framework/ui/dialog/DialogShowHideScaleAnim.h"

namespace KorvelFramework
{

float DialogFix::GetReferenceScale()
{
    const glm::vec2 reference = FrameworkConfig::ReferenceResolution;
    // A square reference takes the portrait branch: 1080 x 1080 gives max(1, 0.5625) = 1.
    if (reference.x > reference.y)
        return std::max(reference.x / 1920.0f, reference.y / 1080.0f);
    return std::max(reference.x / 1080.0f, reference.y / 1920.0f);
}

float DialogFix::FitScale() const
{
    const engine::UiRect* rect = GetSceneObject().GetComponent<engine::UiRect>();
    const engine::UiRect* parent = rect ? rect->GetParentRect() : nullptr;
    if (!rect || !parent)
        return 1.0f;
    // The dialog is drawn at the reference scale, so that is the size that must fit.
    const glm::vec2 size = rect->GetSize() * GetReferenceScale();
    const glm::vec2 room = parent->GetSize() * FIT_SHARE;
    float fit = 1.0f;
    // An axis with no size is skipped, which avoids dividing by zero. Example: a 1080 x 600 dialog
    // at reference scale 1 in a 1000 x 800 parent gives min(1, 960 / 1080, 768 / 600), about
    // 0.889.
    if (size.x > 0.0f && room.x > 0.0f)
        fit = std::min(fit, room.x / size.x);
    if (size.y > 0.0f && room.y > 0.0f)
        fit = std::min(fit, room.y / size.y);
    return fit;
}

float DialogFix::GetScale() const { return GetReferenceScale() * FitScale(); }

bool DialogFix::HasScaleAnim() const { return GetSceneObject().GetComponent<DialogShowHideScaleAnim>() != nullptr; }

void DialogFix::SetScale()
{
    if (HasScaleAnim())
        return;
    appliedScale = GetScale();
    GetTransform().SetLocalScale(glm::vec3(appliedScale));
}

void DialogFix::OnCreate() { SetScale(); }

void DialogFix::OnLateUpdate()
{
    const float scale = GetScale();
    if (std::abs(scale - appliedScale) < 1e-4f)
        return;
    if (const auto* anim = GetSceneObject().GetComponent<DialogShowHideScaleAnim>())
    {
        // The animation owns the scale while it runs and after a close has begun.
        if (anim->IsAnimating() || GetTransform().GetLocalScale().x <= 0.0f)
            return;
    }
    // Reached only when nothing blocks the write, so a change during a tween is retried on later
    // updates.
    appliedScale = scale;
    GetTransform().SetLocalScale(glm::vec3(scale));
}

void DialogFix::ReadFields(DialogFix& /*fix*/, base::FieldReader& /*fields*/) {}

} // namespace KorvelFramework

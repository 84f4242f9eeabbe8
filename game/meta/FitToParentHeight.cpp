#include "game/meta/FitToParentHeight.h"

#include <algorithm>
#include <cmath>

#include "base/FieldReader.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UiRect.h"

namespace game
{

void FitToParentHeight::ReadFields(FitToParentHeight& fit, base::FieldReader& fields)
{
    fit.margin = fields.Float("margin", fit.margin);
}

void FitToParentHeight::OnLateUpdate()
{
    auto* rect = GetSceneObject().GetComponent<engine::UiRect>();
    engine::UiRect* parent = rect != nullptr ? rect->GetParentRect() : nullptr;
    if (parent == nullptr)
        return;
    const float height = rect->GetSize().y;
    if (height <= 0.0f)
        return;
    // The panel's centre sits off the parent's centre by its anchored position (a slide-in moves it,
    // so only the authored offset at rest counts: the smaller of the two sides decides).
    const float room = parent->GetSize().y * 0.5f - margin - std::abs(rect->GetAnchoredPosition().y);
    const float scale = std::clamp(room / (height * 0.5f), 0.1f, 1.0f);
    engine::Transform& transform = GetTransform();
    if (std::abs(transform.GetLocalScale().x - scale) > 1e-4f)
        transform.SetLocalScale(glm::vec3(scale, scale, 1.0f));
}

} // namespace game

#pragma once

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "gamekit/tween/TweenCase.h"

namespace engine
{
class SceneObject;
}

namespace gamekit
{

/// A user-interface object that pops in and out by scale (a result card, a button): showing grows it
/// from 0 past its rest scale by `scaleMultiplier` and settles back, hiding swells it by the
/// multiplier and shrinks it to 0, then deactivates it. Pages keep these as fields.
class UIScalableObject
{
public:
    UIScalableObject() = default;
    /// Takes the object's current local scale as its rest scale.
    explicit UIScalableObject(engine::SceneObject* object);

    /// Pops in over `duration` seconds (activating the object); `immediately` jumps to the rest scale.
    void Show(float scaleMultiplier = 1.1f, float duration = 0.5f, bool immediately = false);
    /// Pops out over `duration` seconds and deactivates; `immediately` hides at once.
    void Hide(float scaleMultiplier = 1.1f, float duration = 0.5f, bool immediately = false);
    /// The running pop, if any (killed by the next Show or Hide).
    const TweenCase& GetCase() const { return scaleCase; }
    engine::SceneObject* GetObject() const { return object.Get(); }

private:
    engine::Ref<engine::SceneObject> object;
    glm::vec3 restScale{1.0f};
    TweenCase scaleCase;
};

} // namespace gamekit

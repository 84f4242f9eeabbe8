#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/UiRect.h"

namespace base
{
class FieldReader;
} // namespace base

namespace engine
{

class UiPainter;

/// Base of everything a canvas draws (images, raw images, labels). A graphic draws within its
/// element's rectangle, in sibling order, and by default is a pointer target: the topmost target
/// under a pointer takes the event, so a plain full-screen image blocks what lies beneath it.
class UiGraphic : public Component
{
public:
    /// Straight-alpha colour multiplied with the graphic's texture.
    glm::vec4 color{1.0f};
    /// Whether pointer events stop at this graphic (set false for decoration that lets them through).
    bool raycastTarget = true;
    /// A second multiplier that state transitions set (a button's pressed or disabled shade), so
    /// the authored colour stays untouched.
    glm::vec4 tint{1.0f};

    /// Adds the graphic's geometry to the painter's list.
    virtual void Paint(UiPainter& painter) = 0;
    /// Whether a point in local coordinates hits the graphic; the rectangle by default.
    virtual bool IsHit(const glm::vec2& local) const;

    /// The element's rectangle (added when the object has none yet).
    UiRect& GetRect() const;
    glm::vec4 GetShownColor() const { return color * tint; }

    /// Reads "color" and "raycastTarget".
    static void ReadGraphicFields(UiGraphic& graphic, base::FieldReader& fields);

protected:
    void OnCreate() override;

private:
    mutable Ref<UiRect> rect;
};

} // namespace engine

#pragma once

#include <array>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace base
{
class FieldReader;
} // namespace base

namespace engine
{

/// The rectangle of a user-interface element, placed within its parent's rectangle.
///
/// Canvas space is y up, in canvas units (pixels divided by the canvas scale). The rectangle is
/// anchored to a part of the parent's rectangle: anchorMin and anchorMax are fractions of the
/// parent (0,0 bottom left, 1,1 top right). When both anchors are equal the element has a fixed
/// size (sizeDelta) and sits at anchoredPosition from the anchor point; when they differ the
/// element stretches with the parent and sizeDelta is what it adds to the anchored span.
/// The pivot (fractions of the element's own size) is the point that the anchored position
/// places, the point it scales and turns about, and the origin of its local coordinates.
///
/// The layout writes the transform's local position (pivot relative to the parent's pivot).
/// Code may move the transform directly (tweens of local or world position): the next layout
/// takes that move into the anchored position, so both views stay consistent.
class UiRect : public Component
{
public:
    /// A rectangle in some element's local coordinates (y up).
    struct Area
    {
        glm::vec2 min{0.0f};
        glm::vec2 max{0.0f};
        glm::vec2 Size() const { return max - min; }
        glm::vec2 Center() const { return (min + max) * 0.5f; }
        bool Contains(const glm::vec2& point) const
        {
            return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y;
        }
    };

    const glm::vec2& GetAnchorMin() const { return anchorMin; }
    const glm::vec2& GetAnchorMax() const { return anchorMax; }
    void SetAnchorMin(const glm::vec2& value);
    void SetAnchorMax(const glm::vec2& value);
    /// Sets both anchors at once (one relayout instead of two).
    void SetAnchors(const glm::vec2& min, const glm::vec2& max);
    const glm::vec2& GetPivot() const { return pivot; }
    /// Moves the pivot; the anchored position keeps its meaning, so the rectangle moves around it.
    void SetPivot(const glm::vec2& value);
    /// The pivot's offset from the anchor point, in the parent's units.
    glm::vec2 GetAnchoredPosition() const;
    void SetAnchoredPosition(const glm::vec2& value);
    /// The size beyond the span of the anchors (the plain size when both anchors are equal).
    const glm::vec2& GetSizeDelta() const { return sizeDelta; }
    void SetSizeDelta(const glm::vec2& value);
    /// Sets the size delta so that the rectangle has this size with the current anchors.
    void SetSize(const glm::vec2& size);

    /// Sets anchors, anchored position and size delta at once without laying out now: layout groups
    /// place their children this way just before the layout pass applies them.
    void Place(const glm::vec2& min, const glm::vec2& max, const glm::vec2& position, const glm::vec2& delta);

    /// Width and height of the rectangle, from the parent's size and the anchors.
    glm::vec2 GetSize() const;
    /// The rectangle in its own local coordinates: its pivot is the origin.
    Area GetLocalArea() const;
    /// Corners in world space: bottom left, top left, top right, bottom right.
    std::array<glm::vec3, 4> GetWorldCorners() const;
    /// World position of the pivot, after bringing the layout of this element up to date.
    glm::vec3 GetWorldPosition() const;
    /// Puts the pivot at a world position; the anchored position follows.
    void SetWorldPosition(const glm::vec3& position);

    /// The rectangle of the parent element, or null for the root of a canvas or a lone element.
    UiRect* GetParentRect() const;
    /// Recomputes the local position from the parent's rectangle and the anchored position, after
    /// taking in any direct move of the transform; returns the element's size. The layout pass calls
    /// it for every element, parents first.
    glm::vec2 ApplyLayout(const glm::vec2& parentSize, const glm::vec2& parentPivot);
    /// Makes the transforms of this element and its ancestors current now (mid-frame reads of world
    /// positions after a change).
    void Refresh();
    /// Bumped whenever a layout pass finds a new size (lets dependants skip work when nothing moved).
    int GetLayoutVersion() const { return layoutVersion; }

    /// Reads "anchorMin", "anchorMax", "pivot", "anchoredPosition", "size" (the size delta).
    static void ReadFields(UiRect& rect, base::FieldReader& fields);

private:
    friend class Canvas;
    // Takes a direct move of the transform into anchoredPosition.
    void AbsorbTransform() const;
    glm::vec2 ParentSize() const;
    glm::vec2 ParentPivot() const;

    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    mutable glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f};
    // What the last layout wrote, to tell a direct move of the transform from the layout's own.
    mutable glm::vec2 appliedLocal{0.0f};
    glm::vec2 appliedReference{0.0f};
    glm::vec2 appliedSize{-1.0f};
    mutable const Transform* appliedParent = nullptr;
    // The parent's rectangle, looked up again only when the parent changes (sizes are read often).
    mutable Ref<UiRect> parentRect;
    mutable const Transform* parentRectOf = nullptr;
    mutable bool applied = false;
    bool drivenByCanvas = false; // a root canvas places its own transform
    int layoutVersion = 0;
};

} // namespace engine

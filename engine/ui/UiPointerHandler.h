#pragma once

#include "engine/ui/UiPointerEvent.h"

namespace engine
{

/// Implemented by components that take pointer events. A pointer event goes to the topmost
/// pointer target under the pointer (see UiGraphic::raycastTarget) and from there up the hierarchy
/// to the first object with an enabled component that takes that kind of event; every such
/// component on that object receives it.
///
/// Press, release and click follow a tap: the release goes to the object that took the press,
/// wherever the pointer is then; the click only when the pointer is released over that object
/// and no drag started elsewhere in between.
class UiPointerHandler
{
public:
    /// Kinds of pointer event, as bits.
    enum Kind : unsigned
    {
        DOWN = 1u << 0,
        UP = 1u << 1,
        CLICK = 1u << 2,
        DRAG = 1u << 3, ///< the press may turn into a drag: OnPressForDrag, OnBeginDrag, OnDrag, OnEndDrag
        SCROLL = 1u << 4,
    };

    virtual ~UiPointerHandler() = default;
    /// The kinds this handler takes (a mask of Kind).
    virtual unsigned PointerKinds() const = 0;

    virtual void OnPointerDown(const UiPointerEvent& /*event*/) {}
    virtual void OnPointerUp(const UiPointerEvent& /*event*/) {}
    virtual void OnPointerClick(const UiPointerEvent& /*event*/) {}
    /// A press that may start a drag of this handler (a scroll view stops gliding here).
    virtual void OnPressForDrag(const UiPointerEvent& /*event*/) {}
    virtual void OnBeginDrag(const UiPointerEvent& /*event*/) {}
    virtual void OnDrag(const UiPointerEvent& /*event*/) {}
    virtual void OnEndDrag(const UiPointerEvent& /*event*/) {}
    virtual void OnScroll(const UiPointerEvent& /*event*/) {}
};

} // namespace engine

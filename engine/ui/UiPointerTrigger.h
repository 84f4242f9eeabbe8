#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/UiPointerHandler.h"

namespace engine
{

/// Turns pointer events on its object into events that code subscribes to: a page that reacts to a
/// press and a release anywhere on it, a mask that closes its dialog when tapped. It takes only the
/// kinds that have subscribers, so an unused kind (a drag) still reaches what lies above in the
/// hierarchy (a scroll view).
class UiPointerTrigger : public Component, public UiPointerHandler
{
public:
    Event<const UiPointerEvent&> onPointerDown;
    Event<const UiPointerEvent&> onPointerUp;
    Event<const UiPointerEvent&> onPointerClick;

    /// See UiPointerHandler.
    unsigned PointerKinds() const override;
    void OnPointerDown(const UiPointerEvent& event) override { onPointerDown.Invoke(event); }
    void OnPointerUp(const UiPointerEvent& event) override { onPointerUp.Invoke(event); }
    void OnPointerClick(const UiPointerEvent& event) override { onPointerClick.Invoke(event); }
};

} // namespace engine

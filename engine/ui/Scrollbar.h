#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/UiSelectable.h"

namespace base
{
class FieldReader;
} // namespace base

namespace engine
{

class UiRect;

/// A bar whose handle shows and sets a position 0..1; its handle's length shows how much of the
/// whole is in view. The handle moves within its parent (the sliding area) by its anchors.
class Scrollbar : public UiSelectable
{
public:
    enum class Direction
    {
        BottomToTop, ///< value 0 at the bottom (a scroll view's top is 1)
        TopToBottom,
        LeftToRight,
        RightToLeft,
    };

    Direction direction = Direction::BottomToTop;
    /// Raised when the value changes through SetValue or a drag of the handle.
    Event<float> onValueChanged;

    float GetValue() const { return value; }
    /// Clamped to 0..1; raises onValueChanged when it changes.
    void SetValue(float newValue);
    /// Sets the value without raising onValueChanged (the scroll view echoing its own position).
    void SetValueWithoutNotify(float newValue);
    /// The handle's share of the bar, 0..1.
    float GetSize() const { return size; }
    void SetSize(float newSize);
    void SetHandle(UiRect* handleRect);
    UiRect* GetHandle() const;

    /// See UiPointerHandler.
    unsigned PointerKinds() const override { return DOWN | UP | DRAG; }
    void OnBeginDrag(const UiPointerEvent& event) override;
    void OnDrag(const UiPointerEvent& event) override;

    /// Reads "direction", "value", "size", "handle" (path of the handle below this object) and the
    /// selectable's fields.
    static void ReadFields(Scrollbar& bar, base::FieldReader& fields);

protected:
    void OnCreate() override;

private:
    void UpdateHandle();
    bool IsVertical() const
    {
        return direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    }
    bool IsReversed() const
    {
        return direction == Direction::TopToBottom || direction == Direction::RightToLeft;
    }

    Ref<Component> handle; // a UiRect
    std::string handlePath;
    float value = 0.0f;
    float size = 0.2f;
    float grabOffset = 0.0f;
};

} // namespace engine

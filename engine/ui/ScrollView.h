#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/UiPointerHandler.h"
#include "engine/ui/UiRect.h"

namespace base
{
class FieldReader;
} // namespace base

namespace engine
{

class Scrollbar;

/// Lets the player drag a content element that is larger than its viewport, with inertia after
/// the finger lifts and a springy or hard stop at the ends. The content is a child of the
/// viewport (this element unless set); its anchored position is what scrolls.
///
/// Positions 0..1 say where the view is: vertically 1 is the top of the content, 0 its bottom;
/// horizontally 0 is the left. Disabling the component stops scrolling (drags then reach
/// whatever lies above it in the hierarchy).
class ScrollView : public Component, public UiPointerHandler
{
public:
    enum class Movement
    {
        Unrestricted, ///< no ends
        Elastic,      ///< the content may be pulled past an end and springs back
        Clamped,      ///< the content never leaves the view's ends
    };

    bool horizontal = false;
    bool vertical = true;
    Movement movement = Movement::Elastic;
    /// Seconds the spring takes to bring an over-pulled content back (about).
    float elasticity = 0.1f;
    bool inertia = true;
    /// Share of the speed kept after one second of gliding.
    float decelerationRate = 0.135f;
    /// Canvas units moved per line of a mouse wheel.
    float scrollSensitivity = 40.0f;
    /// Hides the scrollbar's object while the content fits in the view.
    bool autoHideScrollbar = false;

    /// Raised with the normalised position whenever the content moved or the sizes changed.
    Event<const glm::vec2&> onValueChanged;

    void SetContent(UiRect* rect) { content = rect; }
    UiRect* GetContent() const;
    void SetViewport(UiRect* rect) { viewport = rect; }
    /// The viewport: the set one, else this element.
    UiRect* GetViewport() const;
    void SetVerticalScrollbar(Scrollbar* bar);
    Scrollbar* GetVerticalScrollbar() const;

    glm::vec2 GetNormalizedPosition();
    void SetNormalizedPosition(const glm::vec2& position);
    float GetVerticalNormalizedPosition() { return GetNormalizedPosition().y; }
    void SetVerticalNormalizedPosition(float position);
    /// Shows the top of the content and stops any glide.
    void ScrollToTop();
    /// Stops gliding at once.
    void StopMovement() { velocity = glm::vec2(0.0f); }
    const glm::vec2& GetVelocity() const { return velocity; }
    bool IsDragging() const { return dragging; }

    /// See UiPointerHandler.
    unsigned PointerKinds() const override { return DRAG | SCROLL; }
    void OnPressForDrag(const UiPointerEvent& event) override;
    void OnBeginDrag(const UiPointerEvent& event) override;
    void OnDrag(const UiPointerEvent& event) override;
    void OnEndDrag(const UiPointerEvent& event) override;
    void OnScroll(const UiPointerEvent& event) override;

    /// Reads "content" and "viewport" (paths below this object), "verticalScrollbar" (a path),
    /// "horizontal", "vertical", "movement" ("Unrestricted", "Elastic", "Clamped"), "elasticity",
    /// "inertia", "decelerationRate", "scrollSensitivity", "autoHideScrollbar".
    static void ReadFields(ScrollView& view, base::FieldReader& fields);

    ~ScrollView() override;

protected:
    void OnCreate() override;
    void OnDisable() override;
    void OnLateUpdate() override;

private:
    struct Box
    {
        glm::vec2 min{0.0f};
        glm::vec2 max{0.0f};
        glm::vec2 Size() const { return max - min; }
        bool operator==(const Box&) const = default;
    };

    void UpdateBounds();
    glm::vec2 CalculateOffset(const glm::vec2& delta) const;
    void SetContentPosition(glm::vec2 position);
    void UpdateScrollbar(const glm::vec2& offset);
    void SetAxisNormalized(float value, int axis);

    Ref<Component> content;           // UiRect
    Ref<Component> viewport;          // UiRect
    Ref<Component> verticalScrollbar; // Scrollbar
    std::string contentPath;
    std::string viewportPath;
    std::string scrollbarPath;

    Box viewBounds;
    Box contentBounds;
    Box previousViewBounds;
    Box previousContentBounds;
    glm::vec2 previousPosition{0.0f};
    glm::vec2 velocity{0.0f};
    glm::vec2 pointerStart{0.0f};
    glm::vec2 contentStart{0.0f};
    bool dragging = false;
    bool hasPrevious = false;
    // Not a Subscription: the bar may be freed first (children go before parents), so the
    // listener is only removed while the bar still exists.
    Event<float>::Id scrollbarListener = 0;
};

} // namespace engine

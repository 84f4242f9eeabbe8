/*
 * Moves a content rectangle behind a viewport by drag, wheel, scrollbar or code, and lets it glide
 * or spring back afterwards. Input handlers change the content's anchored position at once;
 * OnLateUpdate then applies spring and inertia, measures the drag speed, and reports changes to
 * the scrollbar and listeners. The decisions rest on viewBounds and contentBounds, both in the
 * viewport's coordinates, so UpdateBounds has to run before CalculateOffset or any other use of
 * them. A normalized position of 0 shows the left or bottom end, 1 the right or top end.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/FieldReader.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/UiFields.h"
#include "engine/ui/UiSystem.h"

namespace engine
{
namespace
{
// How far an over-pulled content follows the finger: less and less the further it goes.
float RubberDelta(float overStretching, float viewSize)
{
    if (viewSize <= 0.0f)
        return 0.0f;
    // Keeps the sign of the pull and stays below viewSize however far it goes. In a view of 100, a
    // pull of 100 gives (1 - 1 / 1.55) * 100, about 35.5.
    return (1.0f - 1.0f / (std::abs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize *
           (overStretching < 0.0f ? -1.0f : 1.0f);
}

// A critically damped spring towards the target (the standard game-programming smoothing).
float SmoothDamp(float current, float target, float& speed, float smoothTime, float dt)
{
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    // A cheap approximation of e to the power of -x: for x = 1 it gives 1 / 2.715 = 0.368.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (speed + omega * change) * dt;
    speed = (speed - omega * temp) * decay;
    float result = target + (change + temp) * decay;
    // Never overshoot the target.
    if ((target - current > 0.0f) == (result > target))
    {
        // With the result set to the target, the speed becomes 0 and the spring comes to rest.
        result = target;
        speed = (result - target) / dt;
    }
    return result;
}
} // namespace

UiRect* ScrollView::GetContent() const
{
    return dynamic_cast<UiRect*>(content.Get());
}

UiRect* ScrollView::GetViewport() const
{
    // Without a viewport of its own, the view's own rectangle does the clipping range's job.
    if (auto* rect = dynamic_cast<UiRect*>(viewport.Get()))
        return rect;
    return GetSceneObject().GetComponent<UiRect>();
}

ScrollView::~ScrollView()
{
    // The listener captures this view, so a scrollbar that outlives it would otherwise call into a
    // destroyed object.
    if (Scrollbar* bar = GetVerticalScrollbar())
        bar->onValueChanged.Unsubscribe(scrollbarListener);
}

void ScrollView::SetVerticalScrollbar(Scrollbar* bar)
{
    // There is room for one listener handle only, so the old bar must be released before the
    // handle is overwritten. A null bar just detaches the old one.
    if (Scrollbar* old = GetVerticalScrollbar())
        old->onValueChanged.Unsubscribe(scrollbarListener);
    verticalScrollbar = bar;
    hasPrevious = false; // the next late update shows the position on the new bar
    if (bar)
        scrollbarListener =
            bar->onValueChanged.Subscribe([this](float value) { SetAxisNormalized(value, 1); });
}

Scrollbar* ScrollView::GetVerticalScrollbar() const
{
    return dynamic_cast<Scrollbar*>(verticalScrollbar.Get());
}

void ScrollView::UpdateBounds()
{
    UiRect* view = GetViewport();
    UiRect* rect = GetContent();
    if (!view || !rect)
    {
        // Empty boxes keep bounds of an earlier content or viewport from being used.
        viewBounds = contentBounds = Box{};
        return;
    }
    const UiRect::Area viewArea = view->GetLocalArea();
    viewBounds = {viewArea.min, viewArea.max};
    // The content's corners in the viewport's coordinates.
    const std::array<glm::vec3, 4> corners = rect->GetWorldCorners();
    const Transform& viewTransform = view->GetTransform();
    glm::vec2 low(std::numeric_limits<float>::max());
    glm::vec2 high(std::numeric_limits<float>::lowest());
    for (const glm::vec3& corner : corners)
    {
        const glm::vec2 p(viewTransform.InverseTransformPoint(corner));
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    // A content smaller than the view is treated as view-sized, placed by its pivot, so it rests
    // at the top of a vertical list rather than wobbling between the ends.
    glm::vec2 size = high - low;
    glm::vec2 centre = (low + high) * 0.5f;
    const glm::vec2 excess = viewBounds.Size() - size;
    const glm::vec2 pivot = rect->GetPivot();
    for (int axis = 0; axis < 2; ++axis)
        if (excess[axis] > 0.0f)
        {
            // With a view from -100 to 0 and a content from -40 to 0 with pivot 1, the excess is
            // 60: the centre moves from -20 to -50 and the size becomes 100, so the content counts
            // as exactly filling the view and needs no correction.
            centre[axis] -= excess[axis] * (pivot[axis] - 0.5f);
            size[axis] = viewBounds.Size()[axis];
        }
    contentBounds = {centre - size * 0.5f, centre + size * 0.5f};
}

// Returns the correction that brings the content back to the view's edge once it has been moved by
// delta; zero means no gap. With a view from 0 to 100 and a content from 10 to 210, the gap of 10
// on the left gives -10. Axes that don't scroll get no correction.
glm::vec2 ScrollView::CalculateOffset(const glm::vec2& delta) const
{
    glm::vec2 offset(0.0f);
    if (movement == Movement::Unrestricted)
        return offset;
    const glm::vec2 min = contentBounds.min + delta;
    const glm::vec2 max = contentBounds.max + delta;
    if (horizontal)
    {
        const float toMin = viewBounds.min.x - min.x;
        const float toMax = viewBounds.max.x - max.x;
        if (toMin < -0.001f)
            offset.x = toMin;
        else if (toMax > 0.001f)
            offset.x = toMax;
    }
    if (vertical)
    {
        const float toMin = viewBounds.min.y - min.y;
        const float toMax = viewBounds.max.y - max.y;
        if (toMax > 0.001f)
            offset.y = toMax;
        else if (toMin < -0.001f)
            offset.y = toMin;
    }
    return offset;
}

void ScrollView::SetContentPosition(glm::vec2 position)
{
    UiRect* rect = GetContent();
    if (!rect)
        return;
    const glm::vec2 current = rect->GetAnchoredPosition();
    // An axis that doesn't scroll keeps its present position, whatever the caller worked out for
    // it.
    if (!horizontal)
        position.x = current.x;
    if (!vertical)
        position.y = current.y;
    if (position != current)
    {
        rect->SetAnchoredPosition(position);
        UpdateBounds();
    }
}

glm::vec2 ScrollView::GetNormalizedPosition()
{
    UpdateBounds();
    glm::vec2 result(0.0f);
    for (int axis = 0; axis < 2; ++axis)
    {
        const float hidden = contentBounds.Size()[axis] - viewBounds.Size()[axis];
        // With nothing hidden there is no range to divide by, so the answer is one of the two
        // ends.
        if (hidden <= 0.001f)
            result[axis] = viewBounds.min[axis] > contentBounds.min[axis] + 0.001f ? 1.0f : 0.0f;
        else
            result[axis] = (viewBounds.min[axis] - contentBounds.min[axis]) / hidden;
    }
    return result;
}

void ScrollView::SetAxisNormalized(float value, int axis)
{
    UiRect* rect = GetContent();
    if (!rect)
        return;
    UpdateBounds();
    const float hidden = contentBounds.Size()[axis] - viewBounds.Size()[axis];
    // The inverse of GetNormalizedPosition. With a view from -100 to 0 and a content from -300 to
    // 0, a value of 0.5 wants the content's minimum at -200, so it moves up by 100.
    const float wantedMin = viewBounds.min[axis] - value * hidden;
    glm::vec2 position = rect->GetAnchoredPosition();
    const float target = position[axis] + wantedMin - contentBounds.min[axis];
    if (std::abs(position[axis] - target) > 0.01f)
    {
        position[axis] = target;
        // Set directly rather than through SetContentPosition, so code can also place an axis on
        // which user scrolling is off.
        rect->SetAnchoredPosition(position);
        velocity[axis] = 0.0f;
        UpdateBounds();
    }
}

void ScrollView::SetNormalizedPosition(const glm::vec2& position)
{
    SetAxisNormalized(position.x, 0);
    SetAxisNormalized(position.y, 1);
}

void ScrollView::SetVerticalNormalizedPosition(float position)
{
    SetAxisNormalized(position, 1);
}

void ScrollView::ScrollToTop()
{
    // SetAxisNormalized clears the speed only when it moves the content; a view already at the top
    // must stop as well.
    velocity = glm::vec2(0.0f);
    SetAxisNormalized(1.0f, 1);
}

void ScrollView::OnPressForDrag(const UiPointerEvent& /*event*/)
{
    // A press catches a gliding content before any drag begins.
    velocity = glm::vec2(0.0f);
}

void ScrollView::OnBeginDrag(const UiPointerEvent& event)
{
    UiRect* view = GetViewport();
    UiSystem* system = &UiSystem::Of(GetSceneObject().GetWorld());
    if (!view || !GetContent() || !system)
        return;
    UpdateBounds();
    // Measured in the viewport's coordinates, because the content itself moves under the pointer
    // during the drag.
    pointerStart = system->ScreenToLocal(*view, event.position);
    contentStart = GetContent()->GetAnchoredPosition();
    dragging = true;
}

void ScrollView::OnDrag(const UiPointerEvent& event)
{
    UiRect* view = GetViewport();
    UiSystem* system = &UiSystem::Of(GetSceneObject().GetWorld());
    if (!dragging || !view || !GetContent() || !system)
        return;
    UpdateBounds();
    const glm::vec2 pointer = system->ScreenToLocal(*view, event.position);
    // Worked out from the start of the drag each time, so rounding and edge corrections don't add
    // up over many events.
    glm::vec2 position = contentStart + (pointer - pointerStart);
    const glm::vec2 offset = CalculateOffset(position - GetContent()->GetAnchoredPosition());
    // This puts the content exactly on the edge; an elastic view then gives back part of the pull.
    // For a pull of 100 past the edge of a view of 100, offset is -100 and the content ends about
    // 35.5 beyond the edge.
    position += offset;
    if (movement == Movement::Elastic)
        for (int axis = 0; axis < 2; ++axis)
            if (offset[axis] != 0.0f)
                position[axis] -= RubberDelta(offset[axis], viewBounds.Size()[axis]);
    SetContentPosition(position);
}

void ScrollView::OnEndDrag(const UiPointerEvent& /*event*/)
{
    // The velocity is kept: OnLateUpdate uses it for the glide.
    dragging = false;
}

void ScrollView::OnScroll(const UiPointerEvent& event)
{
    UiRect* rect = GetContent();
    if (!rect)
        return;
    UpdateBounds();
    glm::vec2 delta = event.scrollDelta;
    // Wheel up shows what is above: the content moves down.
    delta.y = -delta.y;
    // A view that scrolls along one axis also follows a wheel movement that is mainly along the
    // other: (3, 0) moves a vertical list by 3 times the sensitivity.
    if (vertical && !horizontal && std::abs(delta.x) > std::abs(delta.y))
        delta.y = delta.x;
    if (horizontal && !vertical && std::abs(delta.y) > std::abs(delta.x))
        delta.x = delta.y;
    glm::vec2 position = rect->GetAnchoredPosition() + delta * scrollSensitivity;
    // An elastic view may be wheeled past its edge; OnLateUpdate springs it back.
    if (movement == Movement::Clamped)
        position += CalculateOffset(position - rect->GetAnchoredPosition());
    SetContentPosition(position);
}

void ScrollView::OnLateUpdate()
{
    UiRect* rect = GetContent();
    if (!rect)
        return;
    // Unscaled time keeps scrolling independent of the world's time scale.
    const float dt = GetSceneObject().GetWorld().GetUnscaledDeltaTime();
    UpdateBounds();
    const glm::vec2 offset = CalculateOffset(glm::vec2(0.0f));
    if (!dragging && dt > 0.0f && (offset != glm::vec2(0.0f) || velocity != glm::vec2(0.0f)))
    {
        glm::vec2 position = rect->GetAnchoredPosition();
        for (int axis = 0; axis < 2; ++axis)
        {
            // Chosen for each axis separately: one can spring back while the other still glides.
            if (movement == Movement::Elastic && offset[axis] != 0.0f)
            {
                float speed = velocity[axis];
                position[axis] =
                    SmoothDamp(position[axis], position[axis] + offset[axis], speed, elasticity, dt);
                velocity[axis] = std::abs(speed) < 1.0f ? 0.0f : speed;
            }
            else if (inertia)
            {
                // The rate is the share of speed left after one second, whatever the frame rate:
                // at 0.25, a speed of 200 falls to 100 in half a second. Speeds below 1 are cut to
                // 0, so the glide ends.
                velocity[axis] *= std::pow(decelerationRate, dt);
                if (std::abs(velocity[axis]) < 1.0f)
                    velocity[axis] = 0.0f;
                position[axis] += velocity[axis] * dt;
            }
            else
            {
                velocity[axis] = 0.0f;
            }
        }
        if (movement == Movement::Clamped)
            position += CalculateOffset(position - rect->GetAnchoredPosition());
        SetContentPosition(position);
    }
    const glm::vec2 current = rect->GetAnchoredPosition();
    if (dragging && inertia && dt > 0.0f && hasPrevious)
    {
        // Blended into the earlier velocity to smooth out uneven pointer events: a frame of 0.02
        // seconds counts for 20 percent, one of 0.1 or longer replaces the old value. Without a
        // previous position there is nothing to measure from.
        const glm::vec2 measured = (current - previousPosition) / dt;
        velocity = glm::mix(velocity, measured, std::min(1.0f, dt * 10.0f));
    }
    if (!hasPrevious || viewBounds != previousViewBounds || contentBounds != previousContentBounds ||
        current != previousPosition)
    {
        UpdateScrollbar(offset);
        onValueChanged.Invoke(GetNormalizedPosition());
        previousViewBounds = viewBounds;
        previousContentBounds = contentBounds;
        // Current was read before the listeners ran, so a content moved by one of them counts as
        // changed in the next update.
        previousPosition = current;
        hasPrevious = true;
    }
}

void ScrollView::UpdateScrollbar(const glm::vec2& offset)
{
    Scrollbar* bar = GetVerticalScrollbar();
    if (!bar)
        return;
    const float contentHeight = contentBounds.Size().y;
    // The handle shows the visible share and shrinks while over-pulled: a view of 100 on a content
    // of 400 gives 0.25, and 0.2 when pulled 20 too far.
    if (contentHeight > 0.0f)
        bar->SetSize(std::clamp((viewBounds.Size().y - std::abs(offset.y)) / contentHeight, 0.0f, 1.0f));
    else
        bar->SetSize(1.0f);
    // Set without notifying, or the bar would call back into SetAxisNormalized and disturb the
    // scrolling it reports.
    bar->SetValueWithoutNotify(GetNormalizedPosition().y);
    if (autoHideScrollbar)
        bar->GetSceneObject().SetActive(contentHeight > viewBounds.Size().y + 0.001f);
}

void ScrollView::OnCreate()
{
    SceneObject& owner = GetSceneObject();
    // ReadFields only stores the paths; they are resolved here, and an empty one leaves the
    // reference as it is.
    if (!contentPath.empty())
        content = UiFields::FindBelow<UiRect>(owner, contentPath, "scroll content");
    if (!viewportPath.empty())
        viewport = UiFields::FindBelow<UiRect>(owner, viewportPath, "scroll viewport");
    if (!scrollbarPath.empty())
        SetVerticalScrollbar(UiFields::FindBelow<Scrollbar>(owner, scrollbarPath, "scrollbar"));
    if (!owner.GetComponent<UiRect>())
        owner.AddComponent<UiRect>();
}

void ScrollView::OnDisable()
{
    // A drag cut off by disabling must not continue, nor an old glide resume, when the view is
    // enabled again.
    dragging = false;
    velocity = glm::vec2(0.0f);
}

void ScrollView::ReadFields(ScrollView& view, base::FieldReader& fields)
{
    view.contentPath = fields.String("content", "");
    view.viewportPath = fields.String("viewport", "");
    view.scrollbarPath = fields.String("verticalScrollbar", "");
    view.horizontal = fields.Bool("horizontal", view.horizontal);
    view.vertical = fields.Bool("vertical", view.vertical);
    view.movement = UiFields::Choice(fields, "movement",
                                     {{"Unrestricted", Movement::Unrestricted},
                                      {"Elastic", Movement::Elastic},
                                      {"Clamped", Movement::Clamped}},
                                     view.movement);
    view.elasticity = fields.Float("elasticity", view.elasticity);
    view.inertia = fields.Bool("inertia", view.inertia);
    // A rate above 1 would make the glide speed up instead of slowing down.
    view.decelerationRate = std::clamp(fields.Float("decelerationRate", view.decelerationRate), 0.0f, 1.0f);
    view.scrollSensitivity = fields.Float("scrollSensitivity", view.scrollSensitivity);
    view.autoHideScrollbar = fields.Bool("autoHideScrollbar", view.autoHideScrollbar);
}

} // namespace engine

/*
 * Reads and changes the size, alpha and sorting order of interface elements through the components
 * on their scene objects. Setters add the component they need when it is absent, whereas the size
 * getters leave the object untouched and report zeros. The getters read the rectangle's local
 * area, but the setters write its size delta, so the two sides work on different properties.
 */
#include "framework/core/utility/UIUtil.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

namespace KorvelFramework::Utility
{
namespace
{
// An element without a rectangle gets one, as every user-interface element has one.
engine::UiRect& RectOf(engine::SceneObject& ui)
{
    engine::UiRect* rect = ui.GetComponent<engine::UiRect>();
    return rect ? *rect : *ui.AddComponent<engine::UiRect>();
}

// Takes a const object and may return null, so reading a size never adds a component.
const engine::UiRect* FindRect(const engine::SceneObject& ui) { return ui.GetComponent<engine::UiRect>(); }
} // namespace

float UIUtil::GetWidth(const engine::SceneObject& ui) { return GetSize(ui).z; }

float UIUtil::GetHeight(const engine::SceneObject& ui) { return GetSize(ui).w; }

glm::vec4 UIUtil::GetSize(const engine::SceneObject& ui)
{
    const engine::UiRect* rect = FindRect(ui);
    if (!rect)
        return glm::vec4(0.0f);
    const engine::UiRect::Area area = rect->GetLocalArea();
    // Position goes in x and y, size in z and w; GetWidth and GetHeight depend on this order.
    return {area.min.x, area.min.y, area.Size().x, area.Size().y};
}

void UIUtil::SetWidth(engine::SceneObject& ui, float width)
{
    engine::UiRect& rect = RectOf(ui);
    // The size delta is written as a pair, so the current height is read back and passed along
    // unchanged.
    rect.SetSizeDelta({width, rect.GetSizeDelta().y});
}

void UIUtil::SetHeight(engine::SceneObject& ui, float height)
{
    engine::UiRect& rect = RectOf(ui);
    rect.SetSizeDelta({rect.GetSizeDelta().x, height});
}

void UIUtil::SetSize(engine::SceneObject& ui, const glm::vec2& size) { RectOf(ui).SetSizeDelta(size); }

engine::CanvasGroup* UIUtil::SetAlpha(engine::SceneObject& ui, float alpha)
{
    engine::CanvasGroup* group = ui.GetComponent<engine::CanvasGroup>();
    if (!group)
        group = ui.AddComponent<engine::CanvasGroup>();
    group->alpha = alpha;
    return group;
}

engine::Canvas* UIUtil::SetOrder(engine::SceneObject& ui, int order)
{
    engine::Canvas* canvas = ui.GetComponent<engine::Canvas>();
    if (!canvas)
        canvas = ui.AddComponent<engine::Canvas>();
    // Set on every call, so a canvas that already existed also switches to its own order.
    canvas->overrideSorting = true;
    canvas->sortingOrder = order;
    return canvas;
}

bool UIUtil::IsTouchNotOnUI()
{
    const engine::World* world = engine::World::Current();
    const engine::UiSystem* ui = world ? world->GetSystem<engine::UiSystem>() : nullptr;
    // Without a world or an interface system nothing can be selected, so the touch counts as one
    // for the game.
    return !ui || ui->GetSelected() == nullptr;
}

glm::vec4 UIUtil::NewColor(int r, int g, int b, int a)
{
    // Converting before dividing keeps the fraction: 128 becomes about 0.502, where integer
    // division would give 0. Values are not clamped, so 510 becomes 2.
    return glm::vec4(static_cast<float>(r), static_cast<float>(g), static_cast<float>(b), static_cast<float>(a)) / 255.0f;
}

} // namespace KorvelFramework::Utility

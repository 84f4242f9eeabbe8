#pragma once

#include <glm/glm.hpp>

namespace engine
{
class Canvas;
class CanvasGroup;
class SceneObject;
} // namespace engine

namespace KorvelFramework::Utility
{

/// Size, alpha, sorting-order and colour helpers for user-interface elements; each takes the element's
/// scene object and works on its rectangle.
class UIUtil
{
public:
    /// Width of the element's rectangle.
    static float GetWidth(const engine::SceneObject& ui);
    /// Height of the element's rectangle.
    static float GetHeight(const engine::SceneObject& ui);
    /// The element's rectangle as (x, y, width, height), x and y of its lower left corner from the pivot.
    static glm::vec4 GetSize(const engine::SceneObject& ui);
    /// Sets the width of the size delta, keeping its height.
    static void SetWidth(engine::SceneObject& ui, float width);
    /// Sets the height of the size delta, keeping its width.
    static void SetHeight(engine::SceneObject& ui, float height);
    /// Sets the size delta.
    static void SetSize(engine::SceneObject& ui, const glm::vec2& size);
    /// The element's canvas group (added when missing) with its alpha set.
    static engine::CanvasGroup* SetAlpha(engine::SceneObject& ui, float alpha);
    /// The element's canvas (added when missing), drawing in its own sorting order.
    static engine::Canvas* SetOrder(engine::SceneObject& ui, int order);
    /// True when no user-interface control is selected (a touch meant for the game, not a button).
    static bool IsTouchNotOnUI();
    /// A colour from 0-255 channels.
    static glm::vec4 NewColor(int r, int g, int b, int a = 255);
};

} // namespace KorvelFramework::Utility

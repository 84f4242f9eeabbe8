#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/core/Device.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

namespace engine::test
{

/// A world with a screen size and one overlay canvas; the pieces of the tests' pages.
struct UiScene
{
    explicit UiScene(const glm::ivec2& screen = {1080, 1920}, const glm::vec2& reference = {1080.0f, 1920.0f},
                     float match = 0.0f)
    {
        Device::SetScreenSize(screen.x, screen.y);
        canvasObject = world.CreateObject("Canvas");
        canvas = canvasObject->AddComponent<Canvas>();
        scaler = canvasObject->AddComponent<CanvasScaler>();
        scaler->referenceResolution = reference;
        scaler->match = match;
        system = &UiSystem::Of(world);
    }

    /// An element with a rectangle under a parent (the canvas when null).
    UiRect* Element(const std::string& name, SceneObject* parent = nullptr,
                    const glm::vec2& anchorMin = glm::vec2(0.5f),
                    const glm::vec2& anchorMax = glm::vec2(0.5f), const glm::vec2& position = glm::vec2(0.0f),
                    const glm::vec2& size = glm::vec2(100.0f))
    {
        SceneObject* object = world.CreateObject(name, parent ? parent : canvasObject);
        auto* rect = object->AddComponent<UiRect>();
        rect->SetAnchors(anchorMin, anchorMax);
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition(position);
        return rect;
    }

    /// A plain-colour image (a pointer target) centred at a position with a size.
    UiImage* Box(const std::string& name, SceneObject* parent = nullptr,
                 const glm::vec2& position = glm::vec2(0.0f), const glm::vec2& size = glm::vec2(100.0f))
    {
        UiRect* rect = Element(name, parent, glm::vec2(0.5f), glm::vec2(0.5f), position, size);
        return rect->GetSceneObject().AddComponent<UiImage>();
    }

    /// Pixel rectangle (x, y, width, height; top left origin) of an element.
    glm::vec4 PixelRect(const UiRect& rect)
    {
        const glm::mat4 toPixels = system->GetLocalToPixels(rect);
        const UiRect::Area area = rect.GetLocalArea();
        const glm::vec2 a(toPixels * glm::vec4(area.min, 0.0f, 1.0f));
        const glm::vec2 b(toPixels * glm::vec4(area.max, 0.0f, 1.0f));
        const glm::vec2 low = glm::min(a, b);
        const glm::vec2 high = glm::max(a, b);
        return {low.x, low.y, high.x - low.x, high.y - low.y};
    }

    void Frame(double seconds = 1.0 / 60.0) { world.Tick(seconds); }

    World world;
    SceneObject* canvasObject;
    Canvas* canvas;
    CanvasScaler* scaler;
    UiSystem* system;
};

} // namespace engine::test

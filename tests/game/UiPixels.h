#pragma once

#include <algorithm>
#include <string>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "engine/core/Device.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

namespace game::testing
{

/// Where the user interface's elements land on the screen, in pixels, and the checks a player's eye and
/// finger make of them: whole on screen, clear of the banner, big enough to hit, captions legible.
class UiPixels
{
public:
    explicit UiPixels(engine::World& world) : ui(engine::UiSystem::Of(world)) {}

    /// The element's rectangle in pixels.
    engine::UiRect::Area Area(const engine::UiRect& rect)
    {
        const glm::mat4 toPixels = ui.GetLocalToPixels(rect);
        const engine::UiRect::Area local = rect.GetLocalArea();
        engine::UiRect::Area area{glm::vec2(1e9f), glm::vec2(-1e9f)};
        for (const glm::vec2& corner :
             {local.min, local.max, glm::vec2(local.min.x, local.max.y), glm::vec2(local.max.x, local.min.y)})
        {
            const glm::vec2 p(toPixels * glm::vec4(corner, 0.0f, 1.0f));
            area.min = glm::min(area.min, p);
            area.max = glm::max(area.max, p);
        }
        return area;
    }

    /// Pixels per local unit of an element along x.
    float Scale(const engine::UiRect& rect)
    {
        return glm::length(glm::vec2(ui.GetLocalToPixels(rect) * glm::vec4(1.0f, 0.0f, 0.0f, 0.0f)));
    }

    /// A label's font size in pixels.
    float FontPixels(const engine::Label& label)
    {
        return label.fontSize * Scale(*label.GetSceneObject().GetComponent<engine::UiRect>());
    }

    /// Expects the object at `path` whole on the screen and above a banner `banner` pixels high.
    void ExpectWhole(const std::string& path, float banner)
    {
        engine::SceneObject* object = engine::SceneObject::Find(path);
        ASSERT_NE(object, nullptr) << path;
        const glm::vec2 screen(static_cast<float>(engine::Device::ScreenWidth()),
                               static_cast<float>(engine::Device::ScreenHeight()));
        const engine::UiRect::Area area = Area(*object->GetComponent<engine::UiRect>());
        EXPECT_TRUE(area.min.x >= -0.5f && area.min.y >= -0.5f && area.max.x <= screen.x + 0.5f &&
                    area.max.y <= screen.y + 0.5f)
            << path << " is not whole on screen: (" << area.min.x << ", " << area.min.y << ") .. (" << area.max.x
            << ", " << area.max.y << ")";
        // The banner lets taps through to the game, so a button under it would still "react".
        EXPECT_LE(area.max.y, screen.y - banner + 0.5f)
            << path << " lies under the banner (" << banner << " px high): its bottom is at " << area.max.y;
    }

    /// Expects the object at `path` at least `minTap` pixels on its shorter side (0: not checked) and
    /// every caption below it at least `minFont` pixels high.
    void ExpectLegible(const std::string& path, float minTap, float minFont)
    {
        engine::SceneObject* object = engine::SceneObject::Find(path);
        ASSERT_NE(object, nullptr) << path;
        const engine::UiRect::Area area = Area(*object->GetComponent<engine::UiRect>());
        if (minTap > 0.0f)
        {
            EXPECT_GE(std::min(area.Size().x, area.Size().y), minTap)
                << path << " is too small to hit: " << area.Size().x << " x " << area.Size().y << " px";
        }
        for (engine::Label* label : object->GetComponentsInChildren<engine::Label>())
        {
            if (label->GetText().empty() || !label->GetSceneObject().IsActiveInHierarchy())
                continue;
            EXPECT_GE(FontPixels(*label), minFont) << label->GetSceneObject().GetPath() << " \"" << label->GetText()
                                                   << "\" is " << FontPixels(*label) << " px high";
        }
    }

private:
    engine::UiSystem& ui;
};

} // namespace game::testing

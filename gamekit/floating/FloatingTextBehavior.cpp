/*
 * Shows a text that rises from a point in the world and fades, drawn by UI labels that are sized
 * as if the text stood in the scene. Activate stores the world pose and starts a tween that moves
 * the point and fades the labels, while Place projects the pose to the screen on every late
 * update. The tween's end switches the object off, and OnDisable then stops the tween and forgets
 * the labels, so each reuse must begin with Activate.
 */
#include "gamekit/floating/FloatingTextBehavior.h"

#include <cmath>

#include "base/FieldReader.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "gamekit/tween/Tween.h"

namespace gamekit
{

void FloatingTextBehavior::Activate(const std::string& text, const glm::vec3& position,
                                    const glm::quat& rotation, float scale)
{
    // A run still in progress would go on writing the position and alpha of the new one, and would
    // switch the object off early.
    rising.Kill();
    startPosition = position;
    worldPosition = position;
    worldRotation = rotation;
    worldScale = scale;
    alpha = 1.0f;
    // Every label below takes the text: the text itself and any dark copies behind it that outline it.
    // The pooled object keeps its labels, so they are gathered once here, not on every frame of the fade.
    labels = GetSceneObject().GetComponentsInChildren<engine::Label>(true);
    for (engine::Label* label : labels)
    {
        label->SetText(text);
        label->color.a = 1.0f;
    }
    rising =
        Tween::DoFloat(0.0f, 1.0f, duration,
                       [this](float t)
                       {
                           // Measured from the start point each time, so uneven frames add up no
                           // error.
                           worldPosition =
                               startPosition + glm::vec3(0.0f, riseHeight * ApplyEase(riseEase, t), 0.0f);
                           // Fully visible for the first half, then a straight fade: t = 0.75
                           // gives 0.5 and t = 1 gives 0.
                           alpha = t < 0.5f ? 1.0f : 1.0f - (t - 0.5f) * 2.0f;
                           for (engine::Label* label : labels)
                               label->color.a = alpha;
                       })
            .SetTarget(this)
            .OnComplete([this] { GetSceneObject().SetActive(false); });
    // Placed at once, so the text does not wait for the next late update at its previous pose.
    Place();
}

void FloatingTextBehavior::OnDisable()
{
    rising.Kill();
    labels.clear();
}

void FloatingTextBehavior::OnLateUpdate()
{
    Place();
}

void FloatingTextBehavior::Place()
{
    engine::Camera* camera = engine::Camera::Main();
    engine::UiSystem* ui = engine::UiSystem::Current();
    engine::Transform& own = GetTransform();
    if (!camera || !ui)
        return;
    // Projecting the foot and the top of the text gives its place, its height in pixels and its
    // tilt in one go.
    const glm::vec3 world[2] = {worldPosition,
                                worldPosition + worldRotation * glm::vec3(0.0f, worldHeight * worldScale, 0.0f)};
    glm::vec3 screen[2];
    camera->WorldToScreenPoints(world, screen, 2);
    const glm::vec3& base = screen[0];
    const glm::vec3& top = screen[1];
    if (base.z <= 0.0f)
    {
        // Hidden by scale because switching the object off would run OnDisable and end the tween;
        // the text can reappear if the camera turns back.
        own.SetLocalScale(glm::vec3(0.0f)); // behind the camera
        return;
    }
    // Screen pixels are y down: the text's up on screen is from base to top.
    const glm::vec2 up(top.x - base.x, base.y - top.y);
    const float pixels = glm::length(up);
    engine::Transform* parent = own.GetParent();
    auto* parentRect = parent ? parent->GetSceneObject().GetComponent<engine::UiRect>() : nullptr;
    glm::vec2 local(base.x, -base.y);
    float unitsPerPixel = 1.0f;
    if (parentRect)
    {
        // One walk up to the canvas for both the point and the size of a pixel in the parent's units.
        const glm::mat4 toPixels = ui->GetLocalToPixels(*parentRect);
        const glm::vec2 axisX(toPixels[0][0], toPixels[0][1]);
        const glm::vec2 axisY(toPixels[1][0], toPixels[1][1]);
        // The determinant of the parent's two axes in pixels. Near zero the parent is collapsed
        // and cannot be inverted, so position and scale stay 0 instead of being divided by almost
        // nothing.
        const float det = axisX.x * axisY.y - axisY.x * axisX.y;
        local = glm::vec2(0.0f);
        unitsPerPixel = 0.0f;
        if (std::abs(det) >= 1e-12f)
        {
            const glm::vec2 d = glm::vec2(base) - glm::vec2(toPixels[3][0], toPixels[3][1]);
            local = {(d.x * axisY.y - d.y * axisY.x) / det, (axisX.x * d.y - axisX.y * d.x) / det};
            // The length in parent units of a one-pixel step sideways: with axes (2, 0) and (0,
            // -2) the determinant is -4 and the result 0.5.
            unitsPerPixel = glm::length(glm::vec2(axisY.y, -axisX.y) / det);
        }
    }
    float height = 1.0f;
    // Before Activate the list is empty, so the first label below is looked up directly.
    engine::Label* first =
        labels.empty() ? GetSceneObject().GetComponentInChildren<engine::Label>(true) : labels.front();
    if (first && first->fontSize > 0.0f)
        height = first->fontSize;
    const float roll = pixels > 0.0f ? std::atan2(-up.x, up.y) : 0.0f;
    // The scale makes the font size cover the projected height: 60 pixels at 0.5 units each with
    // font size 30 give 1.
    own.SetLocal(glm::vec3(local, 0.0f), glm::angleAxis(roll, glm::vec3(0.0f, 0.0f, 1.0f)),
                 glm::vec3(pixels * unitsPerPixel / height));
}

void FloatingTextBehavior::ReadFields(FloatingTextBehavior& text, base::FieldReader& fields)
{
    text.riseHeight = fields.Float("riseHeight", text.riseHeight);
    text.duration = fields.Float("duration", text.duration);
    text.worldHeight = fields.Float("worldHeight", text.worldHeight);
    text.riseEase = ReadEase(fields, "riseEase", text.riseEase);
}

} // namespace gamekit

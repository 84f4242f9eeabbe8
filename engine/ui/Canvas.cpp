#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/UiFields.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

namespace engine
{

void Canvas::SetCamera(Camera* newCamera)
{
    camera = newCamera;
}

Camera* Canvas::GetCamera() const
{
    return camera.Get();
}

Camera* Canvas::ResolveCamera()
{
    if (!camera && !cameraPath.empty())
    {
        if (SceneObject* object = SceneObject::Find(cameraPath))
            camera = object->GetComponent<Camera>();
    }
    Camera* view = camera.Get();
    return view && view->IsActiveAndEnabled() ? view : nullptr;
}

void Canvas::PlaceInFrontOfCamera(Camera& view, const glm::vec2& screenSize, float scale)
{
    // The canvas faces the camera and exactly fills its view at the plane distance, so it draws
    // at the same pixels as an overlay while its elements have positions in the scene.
    // The camera's own conversions, so that a camera's bottom inset (which widens and moves its view)
    // leaves the canvas on the screen's pixels.
    const Transform& eye = view.GetTransform();
    const glm::vec3 top = view.ScreenToWorldPoint({screenSize.x * 0.5f, 0.0f, planeDistance});
    const glm::vec3 bottom = view.ScreenToWorldPoint({screenSize.x * 0.5f, screenSize.y, planeDistance});
    const float worldHeight = glm::length(top - bottom);
    const float unit = worldHeight / std::max(screenSize.y, 1.0f) * scale;
    Transform& transform = GetTransform();
    transform.SetPosition((top + bottom) * 0.5f);
    transform.SetRotation(eye.GetRotation());
    transform.SetLocalScale(glm::vec3(unit));
}

bool Canvas::IsRoot() const
{
    for (const Transform* t = GetTransform().GetParent(); t; t = t->GetParent())
        if (t->GetSceneObject().GetComponent<Canvas>())
            return false;
    return true;
}

Canvas* Canvas::GetRootCanvas()
{
    Canvas* root = this;
    for (const Transform* t = GetTransform().GetParent(); t; t = t->GetParent())
        if (Canvas* above = t->GetSceneObject().GetComponent<Canvas>())
            root = above;
    return root;
}

float Canvas::GetScaleFactor() const
{
    const Canvas* root = const_cast<Canvas*>(this)->GetRootCanvas();
    return root->appliedScale;
}

void Canvas::UpdateRoot(const glm::vec2& screenSize)
{
    // The canvas lays itself out in the part of the screen above the inset.
    const float inset = std::clamp(bottomInset, 0.0f, std::max(screenSize.y - 1.0f, 0.0f));
    const glm::vec2 area(screenSize.x, screenSize.y - inset);
    FindParts();
    const CanvasScaler* scaler = scalerPart.Get();
    const float scale = scaler && scaler->IsEnabled() ? scaler->ComputeScaleFactor(area)
                                                      : (scaleFactor > 0.0f ? scaleFactor : 1.0f);
    appliedScale = scale;

    UiRect* rect = rectPart.Get();
    if (!rect)
    {
        rect = GetSceneObject().AddComponent<UiRect>();
        FindParts();
    }
    rect->drivenByCanvas = true;
    rect->anchorMin = rect->anchorMax = rect->pivot = glm::vec2(0.5f);
    rect->sizeDelta = area / scale;

    // Canvas units to pixels: the origin is the area's centre, y flips to point down.
    localToPixels = glm::mat4(1.0f);
    localToPixels[0][0] = scale;
    localToPixels[1][1] = -scale;
    localToPixels[3] = glm::vec4(area.x * 0.5f, area.y * 0.5f, 0.0f, 1.0f);

    if (renderMode == RenderMode::Camera)
    {
        if (Camera* view = ResolveCamera())
        {
            PlaceInFrontOfCamera(*view, screenSize, scale);
            if (inset > 0.0f)
            {
                // Up by half the inset, in the scene units the canvas has per pixel.
                Transform& transform = GetTransform();
                const float perPixel = transform.GetLocalScale().x / scale;
                transform.SetPosition(transform.GetPosition() +
                                      view->GetTransform().Up() * (inset * 0.5f * perPixel));
            }
            return;
        }
    }
    // Overlay: world space is pixel space with y up, so positions read back as screen pixels.
    Transform& transform = GetTransform();
    const glm::vec3 position(area.x * 0.5f, inset + area.y * 0.5f, 0.0f);
    if (transform.GetPosition() != position)
        transform.SetPosition(position);
    if (transform.GetRotation() != glm::quat(1.0f, 0.0f, 0.0f, 0.0f))
        transform.SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    if (transform.GetLocalScale() != glm::vec3(scale))
        transform.SetLocalScale(glm::vec3(scale));
}

void Canvas::FindParts()
{
    const auto& components = GetSceneObject().GetAllComponents();
    bool same = seenParts.size() == components.size();
    for (std::size_t i = 0; same && i < components.size(); ++i)
        same = seenParts[i].Get() == components[i].get() && !components[i]->IsDestroyRequested();
    if (same)
        return;
    seenParts.clear();
    for (const auto& component : components)
        seenParts.emplace_back(component.get());
    scalerPart = GetSceneObject().GetComponent<CanvasScaler>();
    rectPart = GetSceneObject().GetComponent<UiRect>();
}

void Canvas::ReadFields(Canvas& canvas, base::FieldReader& fields)
{
    canvas.renderMode = UiFields::Choice(fields, "renderMode",
                                         {{"Overlay", RenderMode::Overlay}, {"Camera", RenderMode::Camera}},
                                         canvas.renderMode);
    canvas.sortingOrder = fields.Int("sortingOrder", canvas.sortingOrder);
    canvas.overrideSorting = fields.Bool("overrideSorting", canvas.overrideSorting);
    canvas.planeDistance = fields.Float("planeDistance", canvas.planeDistance);
    canvas.scaleFactor = fields.Float("scaleFactor", canvas.scaleFactor);
    canvas.cameraPath = fields.String("camera", "");
    if (canvas.scaleFactor <= 0.0f)
        fields.Fail("scaleFactor", "must be above 0");
}

void Canvas::OnCreate()
{
    UiSystem& system = UiSystem::Of(GetSceneObject().GetWorld());
    sequence = system.NextCanvasSequence();
    if (!GetSceneObject().GetComponent<UiRect>())
        GetSceneObject().AddComponent<UiRect>();
    // Sized at once, so elements read right sizes before the first layout pass.
    if (IsRoot())
        UpdateRoot(system.GetScreenSize());
}

void Canvas::OnEnable()
{
    UiSystem::Of(GetSceneObject().GetWorld()).AddCanvas(*this);
}

void Canvas::OnDisable()
{
    // The world's systems may already be gone while it is torn down.
    if (UiSystem* system = GetSceneObject().GetWorld().GetSystem<UiSystem>())
        system->RemoveCanvas(*this);
}

} // namespace engine

/*
 * Turns a camera's fields into matrices and converts points between the world and the pixels of
 * its target. Enabled cameras sit in one shared list, from which GetEnabledCameras picks and sorts
 * those of one world and Main chooses one. The lens goes through GetFrame in both directions, so a
 * change to GetProjectionMatrix must be mirrored in ScreenToWorldPoint or the conversions stop
 * being inverses.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "base/FieldReader.h"
#include "engine/core/Device.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/RenderTexture.h"

namespace engine
{
namespace
{
// Raw pointers that own nothing: OnEnable adds, OnDisable and the destructor remove, so no freed
// camera stays listed.
std::vector<Camera*>& Enabled()
{
    static std::vector<Camera*> cameras;
    return cameras;
}
std::uint64_t gNextOrder = 0;
} // namespace

void Camera::ReadFields(Camera& camera, base::FieldReader& fields)
{
    const std::string projection = fields.String("projection", "perspective");
    if (projection == "orthographic")
        camera.projection = Projection::Orthographic;
    else if (projection != "perspective")
        fields.Fail("projection", "expected \"perspective\" or \"orthographic\"");
    camera.fieldOfView = fields.Float("fieldOfView", camera.fieldOfView);
    camera.orthographicSize = fields.Float("orthographicSize", camera.orthographicSize);
    camera.nearClip = fields.Float("near", camera.nearClip);
    camera.farClip = fields.Float("far", camera.farClip);
    const std::string clear = fields.String("clear", "color");
    if (clear == "depth")
        camera.clearMode = ClearMode::DepthOnly;
    else if (clear == "nothing")
        camera.clearMode = ClearMode::Nothing;
    else if (clear != "color")
        fields.Fail("clear", "expected \"color\", \"depth\" or \"nothing\"");
    camera.backgroundColor = fields.Color("background", camera.backgroundColor);
    if (fields.Has("cullingMask"))
        camera.cullingMask = static_cast<std::uint32_t>(fields.Int("cullingMask", -1));
    if (fields.Has("layers"))
    {
        // The list replaces a mask read above: [0, 5] gives 1 | 32 = 33, and an empty list gives
        // 0, which draws no layer.
        camera.cullingMask = 0;
        const base::FieldReader layers = fields.Member("layers");
        if (!layers.IsArray())
            fields.Fail("layers", "expected a list of layer numbers");
        else
            for (std::size_t i = 0; i < layers.Size(); ++i)
            {
                const base::FieldReader layer = layers.Item(i);
                if (!layer.IsWholeNumber() || layer.AsWholeNumber() < 0 || layer.AsWholeNumber() > 31)
                {
                    fields.Fail("layers", "layers are whole numbers 0 to 31");
                    break;
                }
                camera.cullingMask |= 1u << layer.AsWholeNumber();
            }
    }
    camera.depth = fields.Float("depth", camera.depth);
    camera.isMain = fields.Bool("main", camera.isMain);
    // Checked for both projections: equal planes would divide by zero in the depth scale, and a
    // near plane at 0 would leave ScreenPointToRay no direction to normalize.
    if (camera.nearClip <= 0.0f || camera.farClip <= camera.nearClip)
        fields.Fail("near", "needs 0 < near < far");
}

// Searches in drawing order, so of several cameras marked main the first to draw wins. A marked
// camera counts even when it draws into a texture; the fallback skips those.
Camera* Camera::Main()
{
    const World* world = World::Current();
    if (!world)
        return nullptr;
    const std::vector<Camera*> cameras = GetEnabledCameras(*world);
    for (Camera* camera : cameras)
        if (camera->isMain)
            return camera;
    for (Camera* camera : cameras)
        if (!camera->targetTexture)
            return camera;
    return nullptr;
}

std::vector<Camera*> Camera::GetEnabledCameras(const World& world)
{
    std::vector<Camera*> found;
    for (Camera* camera : Enabled())
        if (&camera->GetSceneObject().GetWorld() == &world && camera->IsActiveAndEnabled() && !camera->IsDestroyRequested())
            found.push_back(camera);
    std::sort(found.begin(), found.end(), [](const Camera* a, const Camera* b) {
        return a->depth != b->depth ? a->depth < b->depth : a->order < b->order;
    });
    return found;
}

void Camera::OnEnable()
{
    // Taken anew at each enable, so at equal depth a camera switched off and on again draws after
    // the others.
    order = ++gNextOrder;
    Enabled().push_back(this);
}

void Camera::OnDisable() { std::erase(Enabled(), this); }

Camera::~Camera() { std::erase(Enabled(), this); }

int Camera::GetPixelWidth() const { return targetTexture ? targetTexture->GetWidth() : Device::ScreenWidth(); }

int Camera::GetPixelHeight() const { return targetTexture ? targetTexture->GetHeight() : Device::ScreenHeight(); }

float Camera::GetAspect() const
{
    const int height = GetPixelHeight();
    return height > 0 ? static_cast<float>(GetPixelWidth()) / static_cast<float>(height) : 1.0f;
}

glm::mat4 Camera::GetViewMatrix() const
{
    // Position and rotation only: a scaled camera object must not distort the view.
    const Transform& transform = GetTransform();
    const glm::mat4 world = glm::translate(glm::mat4(1.0f), transform.GetPosition()) * glm::mat4_cast(transform.GetRotation());
    return glm::inverse(world);
}

// Scales the tangent rather than the angle, so both projections share one formula. With
// orthographicSize 5, height 1000 and inset 200 it returns 5 * 1000 / 800 = 6.25 and 0.2: the
// framed top edge lands at 0.8 + 0.2 = 1 in clip units, the bottom edge at -0.8 + 0.2 = -0.6,
// which is 200 pixels up.
Camera::Frame Camera::GetFrame() const
{
    const float base =
        projection == Projection::Orthographic ? orthographicSize : std::tan(glm::radians(fieldOfView) * 0.5f);
    const float height = static_cast<float>(GetPixelHeight());
    // Leaves at least one pixel uncovered, so the division by height - inset cannot hit zero; a
    // height of 0 gives inset 0.
    const float inset = std::clamp(bottomInset, 0.0f, std::max(height - 1.0f, 0.0f));
    if (inset <= 0.0f)
        return {base, 0.0f};
    // The screen grows by the covered strip below the framed view, and the view's axis moves up to
    // the middle of the rest.
    return {base * height / (height - inset), inset / height};
}

glm::mat4 Camera::GetProjectionMatrix() const
{
    const float aspect = GetAspect();
    const Frame frame = GetFrame();
    // The arctangent undoes the tangent of GetFrame, since GLM takes the full angle.
    const glm::mat4 lens = projection == Projection::Orthographic
                               ? glm::orthoLH_NO(-frame.halfHeight * aspect, frame.halfHeight * aspect,
                                                 -frame.halfHeight, frame.halfHeight, nearClip, farClip)
                               : glm::perspectiveLH_NO(2.0f * std::atan(frame.halfHeight), aspect, nearClip, farClip);
    if (frame.shiftY == 0.0f)
        return lens;
    // Applied after the lens, this adds shiftY times w to clip y, so once divided by w every point
    // moves by the same amount at any distance.
    return glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, frame.shiftY, 0.0f)) * lens;
}

namespace
{
glm::vec3 ToViewport(const glm::mat4& viewMatrix, const glm::mat4& projectionMatrix, const glm::vec3& world)
{
    const glm::vec4 view = viewMatrix * glm::vec4(world, 1.0f);
    const glm::vec4 clip = projectionMatrix * view;
    // Keeps the division finite for points in the camera's own plane. Points behind a perspective
    // camera keep their negative w and come out mirrored; only the sign of the returned z tells
    // them apart.
    const float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    return {(clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, view.z};
}
} // namespace

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const
{
    return ToViewport(GetViewMatrix(), GetProjectionMatrix(), world);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const
{
    glm::vec3 screen;
    WorldToScreenPoints(&world, &screen, 1);
    return screen;
}

void Camera::WorldToScreenPoints(const glm::vec3* world, glm::vec3* screen, std::size_t count) const
{
    const glm::mat4 viewMatrix = GetViewMatrix();
    const glm::mat4 projectionMatrix = GetProjectionMatrix();
    const float width = static_cast<float>(GetPixelWidth());
    const float height = static_cast<float>(GetPixelHeight());
    for (std::size_t i = 0; i < count; ++i)
    {
        const glm::vec3 viewport = ToViewport(viewMatrix, projectionMatrix, world[i]);
        screen[i] = {viewport.x * width, (1.0f - viewport.y) * height, viewport.z};
    }
}

// Takes shiftY off before scaling, the reverse of the projection. In perspective the half-height
// grows with distance: at 60 degrees, no inset and z = 10, the top edge is 10 * 0.577 = 5.77 units
// above the axis.
glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const
{
    const Frame frame = GetFrame();
    const float ndcX = screen.x / static_cast<float>(GetPixelWidth()) * 2.0f - 1.0f;
    const float ndcY = 1.0f - screen.y / static_cast<float>(GetPixelHeight()) * 2.0f - frame.shiftY;
    const float aspect = GetAspect();
    glm::vec3 view;
    if (projection == Projection::Orthographic)
        view = {ndcX * frame.halfHeight * aspect, ndcY * frame.halfHeight, screen.z};
    else
        view = {ndcX * screen.z * frame.halfHeight * aspect, ndcY * screen.z * frame.halfHeight, screen.z};
    const Transform& transform = GetTransform();
    return transform.GetPosition() + transform.GetRotation() * view;
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const
{
    // Rays start on the near plane, not at the eye. Orthographic rays all run parallel to the
    // view; perspective ones fan out from the camera's position.
    const glm::vec3 nearPoint = ScreenToWorldPoint(glm::vec3(screen, nearClip));
    if (projection == Projection::Orthographic)
        return {nearPoint, GetTransform().Forward()};
    return {nearPoint, glm::normalize(nearPoint - GetTransform().GetPosition())};
}

} // namespace engine

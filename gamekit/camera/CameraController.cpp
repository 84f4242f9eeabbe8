/*
 * Holds the camera at an offset from its target, turned to the rotation of its mode. A mode change
 * freezes the pose in use into the from-fields and restarts the blend, which OnLateUpdate advances
 * and Place turns into a rotation and a position. The static operations reach the camera through
 * the instance that OnCreate registers, so settings made before that are lost.
 */
#include "gamekit/camera/CameraController.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "base/FieldReader.h"
#include "base/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "gamekit/SceneInstance.h"
#include "gamekit/tween/Tween.h"
#include "gamekit/tween/TweenSystem.h"

namespace gamekit
{

namespace
{

// Logs the name of the refused operation and returns null, which the callers must test before they
// touch the camera.
CameraController* Required(const char* operation)
{
    CameraController* camera = CameraController::Instance();
    if (!camera)
        base::Log::Error(std::string("CameraController.") + operation + ": there is no follow camera");
    return camera;
}

// A number outside the enum falls back to case 0, which keeps the array access within bounds.
std::size_t IndexOf(CameraType type)
{
    const int index = static_cast<int>(type);
    return index >= 0 && index < CAMERA_TYPE_COUNT ? static_cast<std::size_t>(index) : 0;
}
} // namespace

CameraController* CameraController::Instance()
{
    return SceneInstance<CameraController>::Get();
}

void CameraController::OnCreate()
{
    SceneInstance<CameraController>::Set(this);
    TweenSystem::Install(&GetSceneObject().GetWorld());
    // With the from-pose equal to the mode's own pose, mixing the two gives that pose at any blend
    // value until the first mode change.
    fromOffset = cases[IndexOf(type)].offset;
    fromFraming = cases[IndexOf(type)].framing;
    fromRotation = engine::Transform::EulerToQuat(cases[IndexOf(type)].rotation);
}

void CameraController::OnDestroy()
{
    // The tween's setter holds a bare pointer to this camera, so it must not run once the camera
    // is gone.
    multiplierCase.Kill();
    SceneInstance<CameraController>::Clear(this);
}

void CameraController::SetMainTarget(engine::Transform* newTarget)
{
    if (CameraController* camera = Required("SetMainTarget"))
    {
        // The Ref can tell whether the object still lives, which the raw transform pointer cannot.
        // Place tests the first before it reads the second, so the two must be set together.
        camera->target = engine::Ref<engine::SceneObject>(newTarget ? &newTarget->GetSceneObject() : nullptr);
        camera->targetTransform = newTarget;
        camera->Place();
    }
}

void CameraController::SetCameraType(CameraType newType)
{
    if (CameraController* camera = Required("SetCameraType"))
        camera->ChangeType(newType);
}

CameraType CameraController::GetCameraType()
{
    const CameraController* camera = Instance();
    return camera ? camera->type : CameraType::Menu;
}

void CameraController::SetOffsetMultiplier(float multiplier)
{
    if (CameraController* camera = Required("SetOffsetMultiplier"))
    {
        // A tween left running would overwrite the new value at its next step.
        camera->multiplierCase.Kill();
        camera->offsetMultiplier = multiplier;
    }
}

TweenCase CameraController::DoOffsetMultiplier(float multiplier, float duration, Ease ease)
{
    CameraController* camera = Required("DoOffsetMultiplier");
    if (!camera)
        return {};
    camera->multiplierCase.Kill();
    if (duration <= 0.0f)
    {
        camera->offsetMultiplier = multiplier;
        return {};
    }
    // Starting from the current value avoids a jump: a tween from 1 to 2 that is replaced at 1.4
    // hands over at 1.4.
    camera->multiplierCase = Tween::DoFloat(camera->offsetMultiplier, multiplier, duration,
                                            [camera](float value) { camera->offsetMultiplier = value; })
                                 .SetEasing(ease)
                                 .SetTarget(camera);
    return camera->multiplierCase;
}

float CameraController::GetOffsetMultiplier()
{
    const CameraController* camera = Instance();
    return camera ? camera->offsetMultiplier : 1.0f;
}

glm::vec3 CameraController::ComputePosition(const glm::vec3& targetPosition, const glm::vec3& offset,
                                            float multiplier)
{
    return targetPosition + offset * multiplier;
}

void CameraController::ChangeType(CameraType newType)
{
    if (newType == type)
        return;
    // Blend from the pose in use right now, even when a previous blend is half done.
    const float eased = ApplyEase(transitionEase, blend);
    // These three lines read the old mode's case, so they must run before type changes. With a
    // from-height of 20, a mode height of 10 and an eased blend of 0.5, the new blend starts at
    // 15.
    fromOffset = glm::mix(fromOffset, cases[IndexOf(type)].offset, eased);
    fromFraming = glm::mix(fromFraming, cases[IndexOf(type)].framing, eased);
    fromRotation =
        glm::slerp(fromRotation, engine::Transform::EulerToQuat(cases[IndexOf(type)].rotation), eased);
    type = newType;
    // Without a duration the blend is finished at once, which also keeps OnLateUpdate from
    // dividing by zero.
    blend = transitionDuration > 0.0f ? 0.0f : 1.0f;
}

void CameraController::OnLateUpdate()
{
    // With a duration of 0.5 s, a frame of 0.1 s adds 0.2; the minimum stops a long frame from
    // overshooting the pose.
    if (blend < 1.0f)
        blend = std::min(1.0f, blend + engine::Time::DeltaTime() / transitionDuration);
    Place();
}

void CameraController::Place()
{
    const CameraCase& current = cases[IndexOf(type)];
    const float eased = ApplyEase(transitionEase, blend);
    const glm::vec3 offset = glm::mix(fromOffset, current.offset, eased);
    const float framing = glm::mix(fromFraming, current.framing, eased);
    const glm::quat rotation =
        glm::slerp(fromRotation, engine::Transform::EulerToQuat(current.rotation), eased);
    engine::Transform& own = GetTransform();
    // Must come before Displacement, which takes a ray from the camera as it is turned now and
    // undoes this same rotation. Without a living target the camera still turns but keeps its
    // position.
    own.SetRotation(rotation);
    if (target.IsAlive() && targetTransform)
        own.SetPosition(targetTransform->GetPosition() + Displacement(offset, framing, rotation));
}

// Returns the step from the target to the camera. With framing off, or no camera height to work
// with, it is the scaled offset; otherwise only the length of that offset counts and the screen
// point decides the direction.
glm::vec3 CameraController::Displacement(const glm::vec3& offset, float framing, const glm::quat& rotation) const
{
    const glm::vec3 plain = offset * offsetMultiplier;
    const engine::Camera* camera = GetSceneObject().GetComponent<engine::Camera>();
    const float height = camera != nullptr ? static_cast<float>(camera->GetPixelHeight()) : 0.0f;
    if (framing <= 0.0f || height <= 0.0f)
        return plain;
    // The ray through the wanted point of the screen, turned as the camera is: the camera stands back
    // along it by the offset's length, so the target shows there at the authored distance.
    const float bottom = height - std::clamp(camera->bottomInset, 0.0f, height - 1.0f);
    // The bottom edge is at least 1 because the inset above is held to height - 1, so the upper
    // limit here never falls below 0, as std::clamp needs.
    const float top = std::clamp(topInset, 0.0f, bottom - 1.0f);
    // On a screen 1000 pixels high with a top inset of 100 and a bottom inset of 200, the band
    // runs from 100 to 800 and a framing of 0.5 gives pixel 450.
    const float pixelY = top + std::clamp(framing, 0.0f, 1.0f) * (bottom - top);
    const glm::vec3 screen(0.5f * static_cast<float>(camera->GetPixelWidth()), pixelY, 1.0f);
    // Subtracting the camera's position leaves just a direction, so where the camera stood in the
    // last frame does not affect the result.
    const glm::vec3 local = glm::inverse(rotation) * (camera->ScreenToWorldPoint(screen) - camera->GetTransform().GetPosition());
    return -(rotation * glm::normalize(local)) * glm::length(plain);
}

void CameraController::SetTopInset(float pixels)
{
    // Without a camera the value is dropped silently, so it has to be set after the camera exists.
    if (CameraController* camera = Instance())
        camera->topInset = std::max(0.0f, pixels);
}

float CameraController::GetTopInset()
{
    const CameraController* camera = Instance();
    return camera ? camera->topInset : 0.0f;
}

void CameraController::ReadFields(CameraController& camera, base::FieldReader& fields)
{
    // The order must match the numbers of CameraType, since the loop index picks the case to fill.
    static constexpr const char* NAMES[CAMERA_TYPE_COUNT] = {"menu", "gameplay", "finish"};
    for (int i = 0; i < CAMERA_TYPE_COUNT; ++i)
    {
        if (!fields.Has(NAMES[i]))
            continue;
        base::FieldReader entry = fields.Child(NAMES[i]);
        CameraCase& target = camera.cases[static_cast<std::size_t>(i)];
        // The present value serves as the default, so a field left out keeps what the case already
        // holds.
        target.offset = entry.Vec3("offset", target.offset);
        target.rotation = entry.Vec3("rotation", target.rotation);
        target.framing = entry.Float("framing", target.framing);
        if (target.framing < 0.0f || target.framing > 1.0f)
            entry.Fail("framing", "must be from 0 to 1");
    }
    camera.transitionDuration = fields.Float("transitionDuration", camera.transitionDuration);
    camera.transitionEase = ReadEase(fields, "transitionEase", camera.transitionEase);
}

} // namespace gamekit

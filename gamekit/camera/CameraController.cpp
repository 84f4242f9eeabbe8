/*
 * Places a camera relative to a followed transform and blends between authored poses. The static
 * operations find the scene's camera through SceneInstance and change its target, mode or
 * multiplier; OnLateUpdate then advances the blend and Place turns that state into a position and
 * rotation. A blend runs from a stored starting pose to the current mode's case, with `blend`
 * going from 0 to 1. The multiplier is independent of it and may be driven by its own tween.
 */
#include "gamekit/camera/CameraController.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/FieldReader.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "gamekit/SceneInstance.h"
#include "gamekit/tween/Tween.h"
#include "gamekit/tween/TweenSystem.h"

namespace gamekit
{

namespace
{

// Finds the camera for an operation that needs one. Without it the error names the operation, and
// the null result makes the caller do nothing.
CameraController* Required(const char* operation)
{
    CameraController* camera = CameraController::Instance();
    if (!camera)
        engine::Log::Error(std::string("CameraController.") + operation + ": there is no follow camera");
    return camera;
}

std::size_t IndexOf(CameraType type)
{
    const int index = static_cast<int>(type);
    // A number outside the modes falls back to case 0, Menu, so the array is not read out of
    // bounds.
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
    // Starting pose and current case are the same here, so Place gives the authored pose until the
    // mode changes.
    fromOffset = cases[IndexOf(type)].offset;
    fromRotation = engine::Transform::EulerToQuat(cases[IndexOf(type)].rotation);
}

void CameraController::OnDestroy()
{
    // The tween's setter holds a raw pointer to this camera, so it must stop before the camera
    // goes.
    multiplierCase.Kill();
    SceneInstance<CameraController>::Clear(this);
}

void CameraController::SetMainTarget(engine::Transform* newTarget)
{
    if (CameraController* camera = Required("SetMainTarget"))
    {
        // The transform is kept as a plain pointer; the reference to its object tells Place
        // whether that pointer may still be used.
        camera->target = engine::Ref<engine::SceneObject>(newTarget ? &newTarget->GetSceneObject() : nullptr);
        camera->targetTransform = newTarget;
        // Moves the camera at once instead of waiting for the next late update.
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
        // A tween left running would overwrite the new value on its next step.
        camera->multiplierCase.Kill();
        camera->offsetMultiplier = multiplier;
    }
}

TweenCase CameraController::DoOffsetMultiplier(float multiplier, float duration, Ease ease)
{
    CameraController* camera = Required("DoOffsetMultiplier");
    if (!camera)
        return {};
    // Killed before the duration check, so an immediate set also ends the old tween. The new tween
    // starts from the value reached so far, without a jump.
    camera->multiplierCase.Kill();
    if (duration <= 0.0f)
    {
        camera->offsetMultiplier = multiplier;
        return {};
    }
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
    // Asking for the current mode again leaves a running blend undisturbed.
    if (newType == type)
        return;
    // Blend from the pose in use right now, even when a previous blend is half done.
    const float eased = ApplyEase(transitionEase, blend);
    // Both starting values need the old type and the old blend, so they are computed before either
    // changes. Halfway (eased 0.5) from offset (0, 20, -20) to (0, 10, -10), the next blend starts
    // at (0, 15, -15).
    fromOffset = glm::mix(fromOffset, cases[IndexOf(type)].offset, eased);
    fromRotation =
        glm::slerp(fromRotation, engine::Transform::EulerToQuat(cases[IndexOf(type)].rotation), eased);
    type = newType;
    // Without a duration the blend starts finished, which also keeps OnLateUpdate from dividing by
    // zero.
    blend = transitionDuration > 0.0f ? 0.0f : 1.0f;
}

void CameraController::OnLateUpdate()
{
    // With a duration of 0.5 s, a frame of 0.1 s adds 0.2; the cap stops a long frame from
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
    const glm::quat rotation =
        glm::slerp(fromRotation, engine::Transform::EulerToQuat(current.rotation), eased);
    engine::Transform& own = GetTransform();
    own.SetRotation(rotation);
    // Without a live target the camera still turns to its mode's rotation but stays where it is.
    if (target.IsAlive() && targetTransform)
        own.SetPosition(ComputePosition(targetTransform->GetPosition(), offset, offsetMultiplier));
}

void CameraController::ReadFields(CameraController& camera, engine::FieldReader& fields)
{
    // The order must match the CameraType numbers, because the index picks the case.
    static constexpr const char* NAMES[CAMERA_TYPE_COUNT] = {"menu", "gameplay", "finish"};
    for (int i = 0; i < CAMERA_TYPE_COUNT; ++i)
    {
        if (!fields.Has(NAMES[i]))
            continue;
        engine::FieldReader entry = fields.Child(NAMES[i]);
        CameraCase& target = camera.cases[static_cast<std::size_t>(i)];
        // The present value is passed as the default, so an entry may give just an offset or just
        // a rotation.
        target.offset = entry.Vec3("offset", target.offset);
        target.rotation = entry.Vec3("rotation", target.rotation);
    }
    camera.transitionDuration = fields.Float("transitionDuration", camera.transitionDuration);
    camera.transitionEase = ReadEase(fields, "transitionEase", camera.transitionEase);
}

} // namespace gamekit

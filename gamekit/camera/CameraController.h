#pragma once

#include <array>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "gamekit/camera/CameraType.h"
#include "gamekit/tween/Ease.h"
#include "gamekit/tween/TweenCase.h"

namespace base
{
class FieldReader;
} // namespace base

namespace engine
{
class SceneObject;
class Transform;
} // namespace engine

namespace gamekit
{

/// The follow camera, a component on the camera's object. Each mode has an authored offset from the
/// main target and an authored rotation; the camera sits at target + offset × offset multiplier and
/// looks along its mode's rotation. Changing mode blends offset and rotation over `transitionDuration`.
/// The camera moves after every component's update (late update), so it shows where the target is now.
///
/// The operations are static and act on the one follow camera of the scene (the last one created).
class CameraController : public engine::Component
{
public:
    /// One mode's placement.
    struct CameraCase
    {
        glm::vec3 offset{0.0f, 20.0f, -20.0f};
        glm::vec3 rotation{45.0f, 0.0f, 0.0f}; ///< Euler degrees
        /// Above 0: the camera keeps the offset's distance but stands so that the target shows this
        /// share of the way down the free band of the screen (below the top inset, above the camera's
        /// bottom inset), whatever the screen's shape. 0 puts it at the offset as authored.
        float framing = 0.0f;
    };
    std::array<CameraCase, CAMERA_TYPE_COUNT> cases{};
    float transitionDuration = 0.5f;
    Ease transitionEase = Ease::SineInOut;

    /// The scene's follow camera, or null.
    static CameraController* Instance();

    /// The transform the camera follows (the hole); null stops following.
    static void SetMainTarget(engine::Transform* target);
    /// Switches mode, blending from where the camera is now.
    static void SetCameraType(CameraType type);
    static CameraType GetCameraType();
    /// Sets the offset multiplier at once (and stops a running multiplier tween).
    static void SetOffsetMultiplier(float multiplier);
    /// Tweens the offset multiplier; a duration of 0 or less sets it at once and returns an empty case.
    /// A new call replaces a running multiplier tween.
    static TweenCase DoOffsetMultiplier(float multiplier, float duration, Ease ease = DEFAULT_EASE);
    /// The current multiplier (mid-tween values included); 1 without a camera.
    static float GetOffsetMultiplier();

    /// Pixels at the top of the screen that the game's panels cover (the framed band starts below them).
    static void SetTopInset(float pixels);
    static float GetTopInset();

    /// Where a camera with this offset and multiplier stands for a target position.
    static glm::vec3 ComputePosition(const glm::vec3& target, const glm::vec3& offset, float multiplier);

    /// Reads "menu", "gameplay", "finish" ({"offset": [x, y, z], "rotation": [x, y, z], "framing"?}),
    /// "transitionDuration" and "transitionEase" (a number).
    static void ReadFields(CameraController& camera, base::FieldReader& fields);

protected:
    void OnCreate() override;
    void OnLateUpdate() override;
    void OnDestroy() override;

private:
    void ChangeType(CameraType type);
    void Place();
    glm::vec3 Displacement(const glm::vec3& offset, float framing, const glm::quat& rotation) const;

    engine::Ref<engine::SceneObject> target;
    engine::Transform* targetTransform = nullptr;
    CameraType type = CameraType::Menu;
    float offsetMultiplier = 1.0f;
    TweenCase multiplierCase;
    glm::vec3 fromOffset{0.0f};
    float fromFraming = 0.0f;
    float topInset = 0.0f;
    glm::quat fromRotation{1.0f, 0.0f, 0.0f, 0.0f};
    float blend = 1.0f;
};

} // namespace gamekit

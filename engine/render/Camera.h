#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/Ray.h"

namespace base
{
class FieldReader;
} // namespace base

namespace engine
{

class RenderTexture;
class World;

/// How a camera projects.
enum class Projection
{
    Perspective,
    Orthographic,
};

/// What a camera clears before it draws.
enum class ClearMode
{
    Color,     ///< background colour and depth
    DepthOnly, ///< keeps what earlier cameras drew (UI and overlay cameras)
    Nothing,
};

/// A point of view that draws the layers of its culling mask into the screen or a render texture.
/// Cameras draw in increasing depth; the view is the inverse of the object's world matrix (the camera
/// looks along its +z), with a left-handed projection.
///
/// Screen points are in pixels of the camera's target with (0, 0) at the top left and y down (as
/// pointer positions and DrawList2D are); the z of a screen point is the distance in front of the camera.
/// The conversions are plain math and need no graphics context.
class Camera : public Component
{
public:
    Camera() = default;
    ~Camera() override;

    /// Template fields: "projection" ("perspective" | "orthographic"), "fieldOfView", "orthographicSize",
    /// "near", "far", "clear" ("color" | "depth" | "nothing"), "background", "cullingMask" (a number) or
    /// "layers" (a list of layer numbers), "depth", "main".
    static void ReadFields(Camera& camera, base::FieldReader& fields);

    /// The main camera of the current world: the enabled camera marked main, else the enabled
    /// screen camera of lowest depth; null when there is none.
    static Camera* Main();
    /// Every enabled camera of a world in drawing order (increasing depth, then creation order).
    static std::vector<Camera*> GetEnabledCameras(const World& world);

    Projection projection = Projection::Perspective;
    /// Vertical field of view in degrees (perspective).
    float fieldOfView = 60.0f;
    /// Half the view's height in world units (orthographic).
    float orthographicSize = 5.0f;
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    ClearMode clearMode = ClearMode::Color;
    glm::vec4 backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};
    /// Bit i set: objects on layer i are drawn.
    std::uint32_t cullingMask = 0xFFFFFFFFu;
    /// Cameras with lower depth draw first.
    float depth = 0.0f;
    /// Marks the camera that Camera::Main returns.
    bool isMain = false;
    /// Pixels at the bottom of the screen that something of the host covers (a banner). The view the
    /// camera frames is fitted into the screen above them, whole and centred there; the covered strip
    /// shows more of the scene below it.
    float bottomInset = 0.0f;

    /// Draws into the texture instead of the screen (null: the screen).
    void SetTargetTexture(std::shared_ptr<RenderTexture> texture) { targetTexture = std::move(texture); }
    const std::shared_ptr<RenderTexture>& GetTargetTexture() const { return targetTexture; }

    /// Pixel size of the target: the render texture, or the screen (Device::ScreenWidth/Height).
    int GetPixelWidth() const;
    int GetPixelHeight() const;
    float GetAspect() const;
    bool DrawsLayer(int layer) const { return layer >= 0 && layer < 32 && (cullingMask >> layer) & 1u; }

    glm::mat4 GetViewMatrix() const;
    glm::mat4 GetProjectionMatrix() const;
    glm::mat4 GetViewProjectionMatrix() const { return GetProjectionMatrix() * GetViewMatrix(); }

    /// Pixel position (top-left origin) of a world point; z = distance along the view direction.
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    /// WorldToScreenPoint of several points, the camera's matrices made once for all of them.
    void WorldToScreenPoints(const glm::vec3* world, glm::vec3* screen, std::size_t count) const;
    /// World point at the screen pixel, z world units in front of the camera.
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    /// Ray from the camera through a screen pixel.
    Ray ScreenPointToRay(const glm::vec2& screen) const;
    /// Viewport position 0..1 (bottom-left origin, y up) of a world point; z = distance.
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    /// The screen's half-height over distance (perspective) or in world units (orthographic), and how
    /// far up the view's axis lands on the screen, in clip units: both follow the bottom inset.
    struct Frame
    {
        float halfHeight;
        float shiftY;
    };
    Frame GetFrame() const;

    std::shared_ptr<RenderTexture> targetTexture;
    std::uint64_t order = 0; // creation order, breaks depth ties
};

} // namespace engine

#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace base
{
class FieldReader;
} // namespace base

namespace engine
{

class World;

/// The scene's directional light (the sun): it shines along its object's forward (+z) axis.
/// The first enabled light of a world lights the lit materials; without one a default light from
/// above and behind the camera is used.
class Light : public Component
{
public:
    /// Template fields: "color", "intensity", "ambient" (the world's ambient colour, optional).
    static void ReadFields(Light& light, base::FieldReader& fields);

    /// The first enabled light of a world, or null.
    static Light* FindMain(const World& world);

    glm::vec4 color{1.0f, 0.96f, 0.9f, 1.0f};
    float intensity = 1.0f;

    /// The direction the light travels, in world space (unit length).
    glm::vec3 GetDirection() const;
};

/// How objects drawn with a shadow-casting shader ("Lit") darken what lies beneath them.
enum class ShadowMode
{
    Map,  ///< a depth map drawn from the sun: real shapes, sampled with soft edges by the receiving shaders
    Blob, ///< soft discs on the ground plane under each caster: cheap, for low-end devices
    None,
};

/// World-wide lighting values shared by every camera.
struct RenderSettings
{
    /// Light that reaches every surface regardless of its facing.
    static glm::vec4 ambientColor;
    /// Direction of the default light when a world has no Light.
    static glm::vec3 defaultLightDirection;
    /// Shadows of renderers that cast them, drawn with a shader that casts them ("Lit"). Map: the sun's
    /// depth map over the camera's view of the ground, the casters drawn instanced by mesh; where the
    /// map cannot be made (no depth texture, an incomplete framebuffer, too large a size) the renderer
    /// says so once and draws blobs instead. Blob: soft dark discs on the ground plane that fade as the
    /// object rises and vanish once it sinks below the plane; one draw call for all of them.
    static ShadowMode shadowMode;
    /// Side of the square shadow map in texels.
    static int shadowMapSize;
    /// How far along the camera's view the shadow map reaches (world units from the camera).
    static float shadowDistance;
    /// Height of the ground plane: the blobs lie on it, and the shadow map covers the camera's view of it.
    static float shadowPlaneHeight;
    /// Colour and strongest opacity of a blob; the opacity is also how much a map shadow darkens the
    /// ground.
    static glm::vec4 shadowColor;
    /// Height above the plane at which a blob has faded out; the shadow map also covers the camera's
    /// view of the objects up to this height.
    static float shadowFadeHeight;

    /// Back to the values above (a scene's light may have changed them); EngineServices::Shutdown.
    static void Reset();
};

} // namespace engine

#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine
{

class FieldReader;
class World;

/// The scene's directional light (the sun): it shines along its object's forward (+z) axis.
/// The first enabled light of a world lights the lit materials; without one a default light from
/// above and behind the camera is used.
class Light : public Component
{
public:
    /// Template fields: "color", "intensity", "ambient" (the world's ambient colour, optional).
    static void ReadFields(Light& light, FieldReader& fields);

    /// The first enabled light of a world, or null.
    static Light* FindMain(const World& world);

    glm::vec4 color{1.0f, 0.96f, 0.9f, 1.0f};
    float intensity = 1.0f;

    /// The direction the light travels, in world space (unit length).
    glm::vec3 GetDirection() const;
};

/// World-wide lighting values shared by every camera.
struct RenderSettings
{
    /// Light that reaches every surface regardless of its facing.
    static glm::vec4 ambientColor;
    /// Direction of the default light when a world has no Light.
    static glm::vec3 defaultLightDirection;
    /// Soft dark discs on the ground plane under objects drawn with a shadow-casting shader ("Lit")
    /// whose renderer casts shadows; they fade as the object rises and vanish once it sinks below the
    /// plane (props falling into the hole). One draw call for all of them.
    static bool blobShadows;
    /// Height of the plane the blobs lie on (the ground, y = 0).
    static float shadowPlaneHeight;
    /// Colour and strongest opacity of a blob.
    static glm::vec4 shadowColor;
    /// Height above the plane at which a blob has faded out.
    static float shadowFadeHeight;

    /// Back to the values above (a scene's light may have changed them); EngineServices::Shutdown.
    static void Reset();
};

} // namespace engine

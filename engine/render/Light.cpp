/*
 * Holds the lighting values shared by the whole process and finds the light that acts as the sun.
 * Reading a light can also change the shared ambient colour, which then stays until another light
 * or Reset replaces it.
 */
#include "engine/render/Light.h"

#include "base/FieldReader.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine
{

glm::vec4 RenderSettings::ambientColor{0.45f, 0.47f, 0.52f, 1.0f};
glm::vec3 RenderSettings::defaultLightDirection = glm::normalize(glm::vec3(0.35f, -1.0f, 0.55f));
ShadowMode RenderSettings::shadowMode = ShadowMode::Map;
int RenderSettings::shadowMapSize = 1024;
float RenderSettings::shadowDistance = 80.0f;
float RenderSettings::shadowPlaneHeight = 0.0f;
glm::vec4 RenderSettings::shadowColor{0.0f, 0.0f, 0.0f, 0.35f};
float RenderSettings::shadowFadeHeight = 4.0f;

// Repeats the initial values above, so a changed default must be changed in both places. The
// direction normalises to about (0.29, -0.84, 0.46).
void RenderSettings::Reset()
{
    ambientColor = {0.45f, 0.47f, 0.52f, 1.0f};
    defaultLightDirection = glm::normalize(glm::vec3(0.35f, -1.0f, 0.55f));
    shadowMode = ShadowMode::Map;
    shadowMapSize = 1024;
    shadowDistance = 80.0f;
    shadowPlaneHeight = 0.0f;
    shadowColor = {0.0f, 0.0f, 0.0f, 0.35f};
    shadowFadeHeight = 4.0f;
}

void Light::ReadFields(Light& light, base::FieldReader& fields)
{
    light.color = fields.Color("color", light.color);
    light.intensity = fields.Float("intensity", light.intensity);
    // Written only when the field is present, so a light without it leaves the ambient colour
    // alone; among several, the last one read wins.
    if (fields.Has("ambient"))
        RenderSettings::ambientColor = fields.Color("ambient", RenderSettings::ambientColor);
}

Light* Light::FindMain(const World& world)
{
    for (Light* light : world.FindComponents<Light>())
        if (light->IsActiveAndEnabled())
            return light;
    return nullptr;
}

// Normalised here so the result has unit length even if the transform's axis does not.
glm::vec3 Light::GetDirection() const { return glm::normalize(GetTransform().Forward()); }

} // namespace engine

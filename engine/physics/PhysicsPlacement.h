#pragma once

#include <glm/glm.hpp>

namespace engine
{

/// What a simulated object was built from last: its scene object's world matrix, scale and layer,
/// so the physics world can tell before each step whether the object was moved, scaled or put on
/// another layer.
struct PhysicsPlacement
{
    glm::mat4 matrix{0.0f};
    glm::vec3 scale{0.0f};
    int layer = -1;
};

} // namespace engine

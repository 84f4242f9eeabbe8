#pragma once

#include <glm/glm.hpp>

namespace engine
{

class Collider;
class RigidBody;

/// What a ray hit first.
struct RaycastHit
{
    glm::vec3 point{0.0f};
    /// Surface normal at the point, unit length.
    glm::vec3 normal{0.0f};
    /// From the ray's origin to the point.
    float distance = 0.0f;
    Collider* collider = nullptr;
    /// The body the collider belongs to; null for a static collider.
    RigidBody* rigidBody = nullptr;
};

} // namespace engine

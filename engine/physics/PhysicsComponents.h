#pragma once

namespace engine
{

/// Makes the physics components known to templates: "RigidBody", "BoxCollider", "SphereCollider",
/// "CapsuleCollider" and "MeshCollider" with their fields. Call once at start-up.
void RegisterPhysicsComponents();

} // namespace engine

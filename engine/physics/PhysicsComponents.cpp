/*
 * Ties the physics component classes to the names templates know them by, one registry call per
 * class, without touching a physics world.
 */
#include "engine/physics/PhysicsComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

namespace engine
{

void RegisterPhysicsComponents()
{
    // Templates use the string, not the class name, so changing it breaks those that mention it.
    ComponentRegistry::Register<RigidBody>("RigidBody");
    ComponentRegistry::Register<BoxCollider>("BoxCollider");
    ComponentRegistry::Register<SphereCollider>("SphereCollider");
    ComponentRegistry::Register<CapsuleCollider>("CapsuleCollider");
    ComponentRegistry::Register<MeshCollider>("MeshCollider");
}

} // namespace engine

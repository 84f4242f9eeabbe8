/*
 * Ties a collider to its world's physics. The first enable that finds a physics world has it adopt
 * the collider; after that, changes only queue it, and disabling does not drop the link.
 */
#include "engine/physics/Collider.h"

#include <btBulletDynamicsCommon.h>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine
{

// Out of line: the members hold simulation types the header only declares.
Collider::Collider() = default;
Collider::~Collider() { ReleaseFromPhysics(); }

void Collider::ReleaseFromPhysics()
{
    if (physics)
        physics->Forget(*this);
    // Makes a second call do nothing, since a subclass destructor may have released the collider
    // before the base one runs.
    physics = nullptr;
}

Bounds Collider::GetBounds() const { return GetLocalBounds().Transformed(GetTransform().GetLocalToWorldMatrix()); }

void Collider::MarkShapeChanged()
{
    shapeChanged = true;
    RequestSync();
}

void Collider::RequestSync()
{
    if (physics)
        physics->QueueCollider(*this);
}

void Collider::OnEnable()
{
    if (!physics)
        if (PhysicsWorld* found = PhysicsWorld::Of(GetSceneObject().GetWorld()))
            found->Adopt(*this);
    RequestSync();
}

void Collider::OnDisable() { RequestSync(); }

} // namespace engine

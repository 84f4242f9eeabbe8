#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "engine/core/Bounds.h"
#include "engine/core/Component.h"
#include "engine/physics/PhysicsPlacement.h"

class btCollisionObject;
class btCollisionShape;

namespace engine
{

class MeshCollider;
class PhysicsWorld;
class RigidBody;

/// Base of the shapes a scene object collides with. A collider belongs to the nearest enabled
/// rigid body on its object or an ancestor and moves with it; a collider without one is static.
/// It collides on its object's layer (a rigid body's colliders on the body object's layer).
///
/// Disabling the component takes the shape out of the simulation. Changes to a collider, to its
/// enabled state or to its object are taken up by the physics world at its next step, so any
/// number of changes in one frame cost one rebuild at most.
class Collider : public Component
{
public:
    ~Collider() override;

    /// The collider's axis-aligned box in world space from its object's current transform
    /// (also while the collider is disabled).
    virtual Bounds GetBounds() const;
    /// The rigid body the collider moves with, null while it is static or not simulated; settled
    /// at the physics world's next step.
    RigidBody* GetAttachedRigidBody() const { return attachedBody; }

protected:
    Collider();

    /// Call after a change of the shape's parameters: the shape is rebuilt before the next step.
    void MarkShapeChanged();
    /// Asks the physics world to look at this collider again before its next step (a setting
    /// changed that may or may not need a new shape).
    void RequestSync();
    /// Takes the collider out of the simulation at once; subclasses whose shapes point at their own
    /// data call it first in their destructor.
    void ReleaseFromPhysics();

    void OnEnable() override;
    void OnDisable() override;

    /// The collider's box in its object's local space (before the object's scale).
    virtual Bounds GetLocalBounds() const = 0;
    /// Builds the shape for the given absolute scale, its origin at the object's pivot plus
    /// GetShapeOffset(scale). Null when there is nothing to collide with (an empty mesh).
    /// `partOfBody` is set for the colliders of rigid bodies.
    virtual std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale, bool partOfBody,
                                                          PhysicsWorld& physics) = 0;
    /// Where the shape's origin sits relative to the object's pivot, in the object's rotated frame.
    virtual glm::vec3 GetShapeOffset(const glm::vec3& /*scale*/) const { return glm::vec3(0.0f); }
    /// True when the shape that is built no longer matches the collider's settings.
    virtual bool NeedsNewShape() const { return shapeChanged; }
    /// The mesh collider behind this collider, or null (spares a cast every step).
    virtual MeshCollider* AsMeshCollider() { return nullptr; }

private:
    friend class PhysicsWorld;
    friend class RigidBody;

    PhysicsWorld* physics = nullptr;
    RigidBody* attachedBody = nullptr;
    bool queued = false;
    std::size_t queueSlot = 0; // place in the physics world's queue while queued
    bool shapeChanged = true;

    // Simulation state of a static collider (no rigid body): its own collision object.
    std::unique_ptr<btCollisionObject> staticObject;
    std::unique_ptr<btCollisionShape> staticShape;
    PhysicsPlacement placement;
    int staticIndex = -1; // in the physics world's list of simulated static colliders
    int meshIndex = -1; // in the physics world's list of watched mesh colliders
};

} // namespace engine

#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <unordered_set>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/WorldSystem.h"
#include "engine/physics/RaycastHit.h"

class btBroadphaseInterface;
class btCollisionDispatcher;
class btCollisionObject;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btSequentialImpulseConstraintSolver;
struct btOverlapFilterCallback;

namespace engine
{

class Collider;
class HullCache;
struct PhysicsPlacement;
class Transform;
class MeshCollider;
class RigidBody;
class World;

/// The physics simulation of one world: gravity, rigid bodies resting on and falling off
/// colliders, layers that may or may not collide, and rays.
///
/// Add one to the world once (`world.AddSystem(std::make_unique<PhysicsWorld>(world))`); the world
/// steps it at its fixed step. Each step first takes up what changed in the scene since the last
/// one (colliders switched, meshes edited, kinematic and static objects moved), then advances the
/// simulation and writes the dynamic bodies' poses back to their transforms. Only what is in the
/// simulation costs time: a kinematic rigid body whose colliders are all off is not part of it.
class PhysicsWorld : public WorldSystem
{
public:
    static constexpr int LAYER_COUNT = 32;
    static constexpr std::uint32_t ALL_LAYERS = 0xffffffffu;
    static constexpr float GRAVITY = -9.81f;

    /// Creates the simulation and takes up the colliders and rigid bodies the world already has.
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// The physics world added to a world, or null.
    static PhysicsWorld* Of(const World& world);

    /// See WorldSystem::OnFixedStep: one step of the simulation.
    void OnFixedStep(float step) override;
    /// Takes up the scene's changes, advances by the given seconds and writes the results back.
    void Step(float seconds);

    /// Acceleration of every body that uses gravity; (0, GRAVITY, 0) at first.
    glm::vec3 GetGravity() const { return gravity; }
    void SetGravity(const glm::vec3& value);

    /// Whether objects on the two layers (0..31) collide; all pairs do at first.
    void SetLayerCollision(int layerA, int layerB, bool collide);
    bool GetLayerCollision(int layerA, int layerB) const;

    /// The first collider the ray meets within maxDistance on one of the layers in layerMask
    /// (bit n = layer n). Takes up pending scene changes first, so it sees this frame's moves.
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, std::uint32_t layerMask,
                 RaycastHit& hit);
    /// The first collider on any layer.
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                 float maxDistance = std::numeric_limits<float>::infinity())
    {
        return Raycast(origin, direction, maxDistance, ALL_LAYERS, hit);
    }

    /// Collision objects in the simulation now: static colliders and rigid bodies.
    int GetSimulatedObjectCount() const;
    /// Convex hulls shared by mesh colliders.
    HullCache& GetHullCache() { return *hulls; }

private:
    friend class Collider;
    friend class RigidBody;
    friend class MeshCollider;

    // Components tell the world about themselves; the work is done before the next step.
    void Adopt(Collider& collider);
    void Adopt(RigidBody& body);
    void QueueCollider(Collider& collider);
    void QueueBody(RigidBody& body);
    void Forget(Collider& collider);
    void Forget(RigidBody& body);

    // Bringing the simulation up to date with the scene.
    void Sync();
    void ProcessQueues();
    void ResolveCollider(Collider& collider);
    void RebuildBody(RigidBody& body);
    void RebuildStatic(Collider& collider);
    void RemoveBody(RigidBody& body);
    void RemoveStatic(Collider& collider);
    void DetachCollider(Collider& collider);
    void CheckMeshes();
    /// How a simulated object's scene object changed since the last look.
    enum class Moved
    {
        No,
        Posed,
        Scaled,
    };
    Moved TakeUpMove(btCollisionObject& object, bool isBody, const Transform& transform, PhysicsPlacement& placement);
    void SyncStatics();
    void SyncBodies();
    void WriteBack();
    void Readd(btCollisionObject& object, bool isBody);
    void WakeTouching(const btCollisionObject& object);
    void DropUnsupportedContacts(const MeshCollider& collider);
    void WatchMesh(Collider& collider);
    void UnwatchMesh(Collider& collider);

    // Declared first, destroyed last: the pair cache keeps a pointer to the filter.
    std::unique_ptr<btOverlapFilterCallback> layerFilter;
    std::unique_ptr<btDefaultCollisionConfiguration> configuration;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btBroadphaseInterface> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics;
    std::unique_ptr<HullCache> hulls;
    std::array<std::uint32_t, LAYER_COUNT> layerMasks;
    bool layersChanged = false;
    glm::vec3 gravity{0.0f, GRAVITY, 0.0f};

    std::unordered_set<Collider*> knownColliders;
    std::unordered_set<RigidBody*> knownBodies;
    std::vector<Collider*> colliderQueue;
    std::vector<RigidBody*> bodyQueue;
    std::vector<Collider*> colliderBatch;
    std::vector<RigidBody*> bodyBatch;
    std::vector<Collider*> liveStatics;
    std::vector<RigidBody*> liveBodies;
    std::vector<Collider*> liveMeshes; // enabled mesh colliders whose mesh is watched, static or of a body
};

} // namespace engine

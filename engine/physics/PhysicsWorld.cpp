#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "base/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/HullCache.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RigidBody.h"

namespace engine
{
namespace
{
// What a collision object's user pointer is.
constexpr int KIND_STATIC = 1;
constexpr int KIND_BODY = 2;

constexpr float STATIC_FRICTION = 1.0f; // friction multiplies: a body on the ground keeps its own
// The contact of a long round shape (a capsule) lying on the ground gives back about what drag takes,
// so without resistance a fallen lamp post rolls on for good, out of the hole's reach. A little rolling
// resistance, as real ground has, brings it to rest within a few units: a torque arm in units, times
// the surface's friction. Bodies without a round part cannot roll and are spared its solver rows.
constexpr float ROLLING_RESISTANCE = 0.005f;
constexpr float MAX_RAY_LENGTH = 1e5f;
// A contact point further than this from a changed surface has lost its support.
constexpr float SUPPORT_TOLERANCE = 0.01f;
// Queues settle in a round or two; more means components keep re-queuing each other.
constexpr int MAX_QUEUE_ROUNDS = 16;
// The simulation keeps contact records and pair tests in pools made whole at start (4,096 of each by
// default, 4.4 MB written at once). The shipped levels' autoplay reaches some 300 contacts at a time, the
// stress levels of 6,400 props fewer than 200; past the pools they are allocated one by one, with the
// same results.
constexpr int CONTACT_POOL = 512;
constexpr int PAIR_TEST_POOL = 1024;

using bullet::ToBullet;
using bullet::ToGlm;

int LayerOf(const SceneObject& object) { return object.GetLayer() & (PhysicsWorld::LAYER_COUNT - 1); }

bool HasRoundPart(const std::vector<std::unique_ptr<btCollisionShape>>& shapes)
{
    for (const auto& shape : shapes)
    {
        const int type = shape->getShapeType();
        if (type == SPHERE_SHAPE_PROXYTYPE || type == CAPSULE_SHAPE_PROXYTYPE || type == CYLINDER_SHAPE_PROXYTYPE ||
            type == MULTI_SPHERE_SHAPE_PROXYTYPE)
            return true;
    }
    return false;
}

bool ScaleChanged(const glm::vec3& a, const glm::vec3& b)
{
    const glm::vec3 d = glm::abs(a - b);
    const glm::vec3 limit = 1e-5f * glm::max(glm::abs(a), glm::abs(b)) + 1e-9f;
    return d.x > limit.x || d.y > limit.y || d.z > limit.z;
}

glm::vec3 AbsoluteScale(const Transform& transform) { return glm::abs(transform.GetLossyScale()); }

// Layers decide which pairs the broadphase keeps; static and kinematic objects never pair up.
struct LayerFilter : btOverlapFilterCallback
{
    explicit LayerFilter(const std::array<std::uint32_t, PhysicsWorld::LAYER_COUNT>& layerMasks)
        : masks(layerMasks)
    {
    }
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override
    {
        const auto* objectA = static_cast<const btCollisionObject*>(a->m_clientObject);
        const auto* objectB = static_cast<const btCollisionObject*>(b->m_clientObject);
        if (objectA->isStaticOrKinematicObject() && objectB->isStaticOrKinematicObject())
            return false;
        if (objectA->getCollisionShape()->getShapeType() == EMPTY_SHAPE_PROXYTYPE ||
            objectB->getCollisionShape()->getShapeType() == EMPTY_SHAPE_PROXYTYPE)
            return false;
        return (masks[static_cast<std::size_t>(objectA->getUserIndex2())] >> objectB->getUserIndex2()) & 1u;
    }
    const std::array<std::uint32_t, PhysicsWorld::LAYER_COUNT>& masks;
};

// The closest hit on the wanted layers, and which part of a compound body it was.
struct RayCallback : btCollisionWorld::ClosestRayResultCallback
{
    RayCallback(const btVector3& from, const btVector3& to, std::uint32_t mask)
        : ClosestRayResultCallback(from, to), layerMask(mask)
    {
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return (layerMask >> object->getUserIndex2()) & 1u;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override
    {
        part = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
    }
    std::uint32_t layerMask;
    int part = -1;
};

// Calls visit(manifold, objectIsFirst, other) for every contact manifold the object takes part in.
template <class F>
void ForEachContactOf(btCollisionDispatcher& dispatcher, const btCollisionObject& object, F&& visit)
{
    const int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i)
    {
        btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(i);
        const bool first = manifold.getBody0() == &object;
        if (!first && manifold.getBody1() != &object)
            continue;
        visit(manifold, first, *const_cast<btCollisionObject*>(first ? manifold.getBody1() : manifold.getBody0()));
    }
}

template <class T>
void SwapRemove(std::vector<T*>& list, int& index, int T::*slot)
{
    assert(index >= 0 && static_cast<std::size_t>(index) < list.size());
    T* moved = list.back();
    list[static_cast<std::size_t>(index)] = moved;
    moved->*slot = index;
    list.pop_back();
    index = -1;
}

template <class T>
void ClearFromQueue(std::vector<T*>& queue, T* item, bool queued, std::size_t slot)
{
    // A queued item knows its slot, so forgetting many at once (a level's props destroyed) stays linear.
    if (queued && slot < queue.size() && queue[slot] == item)
        queue[slot] = nullptr;
}

RigidBody* OwnBody(const SceneObject& object)
{
    // Looked up for every queued collider (the ground's four each frame): no list is made.
    for (const auto& component : object.GetAllComponents())
        if (auto* body = dynamic_cast<RigidBody*>(component.get()); body && body->IsActiveAndEnabled())
            return body;
    return nullptr;
}

// The nearest enabled rigid body on the collider's object or an ancestor.
RigidBody* FindOwner(const Collider& collider)
{
    for (const SceneObject* object = &collider.GetSceneObject(); object; object = object->GetParent())
        if (RigidBody* body = OwnBody(*object))
            return body;
    return nullptr;
}

// Enabled colliders of a body: its object's and its children's, except below another body.
void GatherColliders(const SceneObject& object, const RigidBody& body, std::vector<Collider*>& found)
{
    for (Collider* collider : object.GetComponents<Collider>())
        if (collider->IsActiveAndEnabled())
            found.push_back(collider);
    for (const Transform* child : object.GetTransform().GetChildren())
    {
        const SceneObject& childObject = child->GetSceneObject();
        if (!childObject.IsActiveInHierarchy())
            continue;
        if (RigidBody* other = OwnBody(childObject); other && other != &body)
            continue;
        GatherColliders(childObject, body, found);
    }
}
} // namespace

// ---------------------------------------------------------------- set-up

PhysicsWorld::PhysicsWorld(World& world)
{
    layerMasks.fill(ALL_LAYERS);
    layerFilter = std::make_unique<LayerFilter>(layerMasks);
    btDefaultCollisionConstructionInfo pools;
    pools.m_defaultMaxPersistentManifoldPoolSize = CONTACT_POOL;
    pools.m_defaultMaxCollisionAlgorithmPoolSize = PAIR_TEST_POOL;
    configuration = std::make_unique<btDefaultCollisionConfiguration>(pools);
    dispatcher = std::make_unique<btCollisionDispatcher>(configuration.get());
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    dynamics = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                                         configuration.get());
    dynamics->setGravity(ToBullet(gravity));
    // Resting and static objects keep their boxes; whatever moves them updates its own.
    dynamics->setForceUpdateAllAabbs(false);
    dynamics->getPairCache()->setOverlapFilterCallback(layerFilter.get());
    // A new contact between convex shapes (or with a triangle) starts with several points, so a box
    // that lands flat stays flat instead of rocking from one corner's contact to the next.
    configuration->setConvexConvexMultipointIterations(3, 3);
    hulls = std::make_unique<HullCache>();

    for (RigidBody* body : world.FindComponents<RigidBody>())
        if (body->IsActiveAndEnabled())
        {
            Adopt(*body);
            QueueBody(*body);
        }
    for (Collider* collider : world.FindComponents<Collider>())
        if (collider->IsActiveAndEnabled())
        {
            Adopt(*collider);
            QueueCollider(*collider);
        }
}

PhysicsWorld::~PhysicsWorld()
{
    for (RigidBody* body : liveBodies)
    {
        dynamics->removeRigidBody(body->body.get());
        body->inWorld = false;
        body->bodyIndex = -1;
    }
    for (Collider* collider : liveStatics)
    {
        dynamics->removeCollisionObject(collider->staticObject.get());
        collider->staticIndex = -1;
    }
    for (Collider* collider : liveMeshes)
        collider->meshIndex = -1;
    for (RigidBody* body : knownBodies)
    {
        body->physics = nullptr;
        body->queued = false;
        body->colliders.clear();
        body->parts.clear();
    }
    for (Collider* collider : knownColliders)
    {
        collider->physics = nullptr;
        collider->queued = false;
        collider->attachedBody = nullptr;
    }
}

PhysicsWorld* PhysicsWorld::Of(const World& world) { return world.GetSystem<PhysicsWorld>(); }

void PhysicsWorld::SetGravity(const glm::vec3& value)
{
    gravity = value;
    dynamics->setGravity(ToBullet(gravity));
    // The simulation only tells awake bodies; resting ones need it too.
    for (RigidBody* body : liveBodies)
        if (body->useGravity && !body->kinematic)
            body->body->setGravity(ToBullet(gravity));
}

void PhysicsWorld::SetLayerCollision(int layerA, int layerB, bool collide)
{
    if (layerA < 0 || layerA >= LAYER_COUNT || layerB < 0 || layerB >= LAYER_COUNT)
    {
        base::Log::Error("PhysicsWorld.SetLayerCollision: layers must be 0 to 31, not " + std::to_string(layerA) + " and " +
                   std::to_string(layerB));
        return;
    }
    const std::uint32_t bitA = 1u << layerA;
    const std::uint32_t bitB = 1u << layerB;
    const auto a = static_cast<std::size_t>(layerA);
    const auto b = static_cast<std::size_t>(layerB);
    const std::uint32_t before = layerMasks[a];
    layerMasks[a] = collide ? layerMasks[a] | bitB : layerMasks[a] & ~bitB;
    layerMasks[b] = collide ? layerMasks[b] | bitA : layerMasks[b] & ~bitA;
    layersChanged |= before != layerMasks[a];
}

bool PhysicsWorld::GetLayerCollision(int layerA, int layerB) const
{
    if (layerA < 0 || layerA >= LAYER_COUNT || layerB < 0 || layerB >= LAYER_COUNT)
        return false;
    return (layerMasks[static_cast<std::size_t>(layerA)] >> layerB) & 1u;
}

int PhysicsWorld::GetSimulatedObjectCount() const { return dynamics->getNumCollisionObjects(); }

// ---------------------------------------------------------------- components

void PhysicsWorld::Adopt(Collider& collider)
{
    collider.physics = this;
    knownColliders.insert(&collider);
}

void PhysicsWorld::Adopt(RigidBody& body)
{
    body.physics = this;
    knownBodies.insert(&body);
    body.ApplyMotionSettings();
}

void PhysicsWorld::QueueCollider(Collider& collider)
{
    if (collider.queued)
        return;
    collider.queued = true;
    collider.queueSlot = colliderQueue.size();
    colliderQueue.push_back(&collider);
}

void PhysicsWorld::QueueBody(RigidBody& body)
{
    if (body.queued)
        return;
    body.queued = true;
    body.queueSlot = bodyQueue.size();
    bodyQueue.push_back(&body);
}

void PhysicsWorld::Forget(Collider& collider)
{
    ClearFromQueue(colliderQueue, &collider, collider.queued, collider.queueSlot);
    RemoveStatic(collider);
    UnwatchMesh(collider);
    if (RigidBody* body = collider.attachedBody)
    {
        // The body keeps its built shapes (it owns them) until its rebuild before the next step.
        std::erase(body->colliders, &collider);
        std::replace(body->parts.begin(), body->parts.end(), &collider, static_cast<Collider*>(nullptr));
        QueueBody(*body);
    }
    collider.attachedBody = nullptr;
    collider.queued = false;
    knownColliders.erase(&collider);
}

void PhysicsWorld::Forget(RigidBody& body)
{
    ClearFromQueue(bodyQueue, &body, body.queued, body.queueSlot);
    RemoveBody(body);
    for (Collider* collider : body.colliders)
    {
        UnwatchMesh(*collider);
        collider->attachedBody = nullptr;
        QueueCollider(*collider);
    }
    body.colliders.clear();
    body.parts.clear();
    body.queued = false;
    knownBodies.erase(&body);
}

// ---------------------------------------------------------------- stepping

void PhysicsWorld::OnFixedStep(float step) { Step(step); }

void PhysicsWorld::Step(float seconds)
{
    if (!(seconds > 0.0f))
        return;
    Sync();
    dynamics->stepSimulation(seconds, 0);
    WriteBack();
}

void PhysicsWorld::Sync()
{
    ProcessQueues();
    CheckMeshes();
    if (layersChanged)
    {
        layersChanged = false;
        for (Collider* collider : liveStatics)
            Readd(*collider->staticObject, false);
        for (RigidBody* body : liveBodies)
            Readd(*body->body, true);
    }
    SyncStatics();
    SyncBodies();
    ProcessQueues();
}

void PhysicsWorld::ProcessQueues()
{
    // The batches are members so that a frame's few queued changes allocate nothing.
    std::vector<Collider*>& colliders = colliderBatch;
    std::vector<RigidBody*>& bodies = bodyBatch;
    for (int round = 0; !colliderQueue.empty() || !bodyQueue.empty(); ++round)
    {
        if (round == MAX_QUEUE_ROUNDS)
        {
            base::Log::Error("PhysicsWorld: colliders and bodies keep changing each other; leaving the rest for the next step");
            return;
        }
        colliders.swap(colliderQueue);
        for (Collider* collider : colliders)
        {
            if (!collider)
                continue;
            collider->queued = false;
            ResolveCollider(*collider);
        }
        colliders.clear();
        bodies.swap(bodyQueue);
        for (RigidBody* body : bodies)
        {
            if (!body)
                continue;
            body->queued = false;
            RebuildBody(*body);
        }
        bodies.clear();
    }
}

void PhysicsWorld::ResolveCollider(Collider& collider)
{
    RigidBody* owner = collider.IsActiveAndEnabled() ? FindOwner(collider) : nullptr;
    if (collider.attachedBody)
    {
        // The body it belongs to rebuilds and lets it go (queuing it again) or takes up its change.
        QueueBody(*collider.attachedBody);
        if (owner && owner != collider.attachedBody)
            QueueBody(*owner);
        return;
    }
    if (owner)
    {
        RemoveStatic(collider);
        QueueBody(*owner);
        return;
    }
    if (!collider.IsActiveAndEnabled())
    {
        RemoveStatic(collider);
        return;
    }
    // Switching a setting back and forth within a frame leaves the built shape as it is.
    const bool shapeCurrent = collider.staticShape && !collider.NeedsNewShape() &&
                              !ScaleChanged(AbsoluteScale(collider.GetTransform()), collider.placement.scale);
    if (!shapeCurrent || collider.staticIndex < 0)
        RebuildStatic(collider);
}

void PhysicsWorld::RebuildStatic(Collider& collider)
{
    RemoveStatic(collider);
    const Transform& transform = collider.GetTransform();
    const glm::vec3 scale = AbsoluteScale(transform);
    const bool keepShape = collider.staticShape && !collider.NeedsNewShape() && !ScaleChanged(scale, collider.placement.scale);
    if (!keepShape)
    {
        collider.staticShape.reset();
        collider.staticShape = collider.CreateShape(scale, false, *this);
        collider.shapeChanged = false;
        collider.placement.scale = scale;
    }
    // An empty mesh is still watched: it collides again once it is filled.
    WatchMesh(collider);
    if (!collider.staticShape)
        return;
    if (!collider.staticObject)
    {
        collider.staticObject = std::make_unique<btCollisionObject>();
        collider.staticObject->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        collider.staticObject->setFriction(STATIC_FRICTION);
        collider.staticObject->setUserPointer(&collider);
        collider.staticObject->setUserIndex(KIND_STATIC);
    }
    btCollisionObject& object = *collider.staticObject;
    object.setCollisionShape(collider.staticShape.get());
    const glm::quat rotation = transform.GetRotation();
    object.setWorldTransform(
        ToBullet(rotation, transform.GetPosition() + rotation * collider.GetShapeOffset(collider.placement.scale)));
    collider.placement.matrix = transform.GetLocalToWorldMatrix();
    collider.placement.layer = LayerOf(collider.GetSceneObject());
    object.setUserIndex2(collider.placement.layer);
    dynamics->addCollisionObject(&object, btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    collider.staticIndex = static_cast<int>(liveStatics.size());
    liveStatics.push_back(&collider);
}

void PhysicsWorld::RemoveStatic(Collider& collider)
{
    UnwatchMesh(collider);
    if (collider.staticIndex < 0)
        return;
    // What rested on it would otherwise stay asleep in the air.
    WakeTouching(*collider.staticObject);
    dynamics->removeCollisionObject(collider.staticObject.get());
    SwapRemove(liveStatics, collider.staticIndex, &Collider::staticIndex);
}

void PhysicsWorld::RebuildBody(RigidBody& body)
{
    RemoveBody(body);
    for (Collider* collider : body.colliders)
        UnwatchMesh(*collider);
    std::vector<Collider*> gathered;
    if (body.IsActiveAndEnabled())
        GatherColliders(body.GetSceneObject(), body, gathered);
    for (Collider* collider : body.colliders)
    {
        // A collider another body took over in this round is that body's now.
        if (collider->attachedBody == &body && std::find(gathered.begin(), gathered.end(), collider) == gathered.end())
        {
            collider->attachedBody = nullptr;
            QueueCollider(*collider); // static now, or nothing
        }
    }
    for (Collider* collider : gathered)
    {
        if (collider->attachedBody == &body)
            continue;
        if (collider->attachedBody)
            QueueBody(*collider->attachedBody);
        RemoveStatic(*collider);
        collider->attachedBody = &body;
    }
    body.colliders = std::move(gathered);
    for (Collider* collider : body.colliders)
        WatchMesh(*collider);
    body.parts.clear();
    body.compound.reset();
    body.shapes.clear();

    const Transform& transform = body.GetTransform();
    const glm::vec3 position = transform.GetPosition();
    const glm::quat rotation = transform.GetRotation();
    const glm::quat toBody = glm::inverse(rotation);
    std::vector<btTransform> placements;
    glm::vec3 weighted(0.0f);
    float volume = 0.0f;
    for (Collider* collider : body.colliders)
    {
        const Transform& colliderTransform = collider->GetTransform();
        const glm::vec3 scale = AbsoluteScale(colliderTransform);
        std::unique_ptr<btCollisionShape> shape = collider->CreateShape(scale, true, *this);
        collider->shapeChanged = false;
        if (!shape)
            continue;
        const glm::quat localRotation = toBody * colliderTransform.GetRotation();
        const glm::vec3 localPosition = toBody * (colliderTransform.GetPosition() - position) +
                                        localRotation * collider->GetShapeOffset(scale);
        const btTransform placement = ToBullet(localRotation, localPosition);
        btVector3 lo;
        btVector3 hi;
        shape->getAabb(placement, lo, hi);
        const glm::vec3 size = ToGlm(hi - lo);
        const float partVolume = std::max(size.x * size.y * size.z, 1e-9f);
        weighted += ToGlm((lo + hi) * 0.5f) * partVolume;
        volume += partVolume;
        placements.push_back(placement);
        body.shapes.push_back(std::move(shape));
        body.parts.push_back(collider);
    }
    if (!body.IsActiveAndEnabled() || (body.parts.empty() && body.kinematic))
        return; // switched off, or a frozen prop: not simulated, costs nothing

    // The simulated body sits at the centre of mass; its parts are placed around it.
    const glm::vec3 center = body.parts.empty() ? glm::vec3(0.0f) : weighted / volume;
    body.centerOfMass = center;
    const btTransform shift(btQuaternion::getIdentity(), ToBullet(-center));
    btCollisionShape* shape = nullptr;
    if (body.parts.empty())
    {
        // Without colliders a dynamic body still falls (a swallowed prop drops out of sight).
        body.shapes.push_back(std::make_unique<btEmptyShape>());
        shape = body.shapes.front().get();
    }
    else if (const btTransform first = shift * placements.front();
             body.parts.size() == 1 && std::abs(first.getRotation().getW()) > 1.0f - 1e-6f &&
             (first.getOrigin().length2() < 1e-12f ||
              body.shapes.front()->getShapeType() == CONVEX_HULL_SHAPE_PROXYTYPE))
    {
        // One unturned part needs no compound around it; a hull is moved onto the centre of mass.
        shape = body.shapes.front().get();
        if (first.getOrigin().length2() >= 1e-12f)
        {
            auto& hull = static_cast<btConvexHullShape&>(*shape);
            for (int i = 0; i < hull.getNumPoints(); ++i)
                hull.getUnscaledPoints()[i] += first.getOrigin();
            hull.recalcLocalAabb();
        }
    }
    else
    {
        body.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(body.parts.size()));
        for (std::size_t i = 0; i < body.parts.size(); ++i)
            body.compound->addChildShape(shift * placements[i], body.shapes[i].get());
        shape = body.compound.get();
    }

    btRigidBody& simulated = *body.body;
    simulated.setCollisionShape(shape);
    if (body.kinematic)
    {
        simulated.setMassProps(0.0f, btVector3(0, 0, 0));
        // Not static: a kinematic body keeps its own rest state and is moved by its transform.
        simulated.setCollisionFlags((simulated.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                    btCollisionObject::CF_KINEMATIC_OBJECT);
    }
    else
    {
        btVector3 inertia(0, 0, 0);
        shape->calculateLocalInertia(body.mass, inertia);
        simulated.setMassProps(body.mass, inertia);
        simulated.setCollisionFlags(simulated.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    }
    simulated.updateInertiaTensor();
    simulated.setRollingFriction(HasRoundPart(body.shapes) ? ROLLING_RESISTANCE : 0.0f);
    body.ApplyMotionSettings();
    const btTransform pose = ToBullet(rotation, position + rotation * center);
    simulated.setWorldTransform(pose);
    simulated.setInterpolationWorldTransform(pose);
    simulated.setInterpolationLinearVelocity(simulated.getLinearVelocity());
    simulated.setInterpolationAngularVelocity(simulated.getAngularVelocity());
    simulated.setUserIndex(KIND_BODY);
    body.placement.layer = LayerOf(body.GetSceneObject());
    simulated.setUserIndex2(body.placement.layer);
    dynamics->addRigidBody(&simulated);
    body.inWorld = true;
    body.awakeAtLastWrite = simulated.isActive();
    body.placement.matrix = transform.GetLocalToWorldMatrix();
    body.placement.scale = AbsoluteScale(transform);
    body.bodyIndex = static_cast<int>(liveBodies.size());
    liveBodies.push_back(&body);
}

void PhysicsWorld::RemoveBody(RigidBody& body)
{
    if (!body.inWorld)
        return;
    WakeTouching(*body.body);
    dynamics->removeRigidBody(body.body.get());
    body.inWorld = false;
    SwapRemove(liveBodies, body.bodyIndex, &RigidBody::bodyIndex);
}

void PhysicsWorld::WatchMesh(Collider& collider)
{
    if (collider.meshIndex >= 0 || !collider.AsMeshCollider())
        return;
    collider.meshIndex = static_cast<int>(liveMeshes.size());
    liveMeshes.push_back(&collider);
}

void PhysicsWorld::UnwatchMesh(Collider& collider)
{
    if (collider.meshIndex >= 0)
        SwapRemove(liveMeshes, collider.meshIndex, &Collider::meshIndex);
}

void PhysicsWorld::CheckMeshes()
{
    for (Collider* collider : liveMeshes)
    {
        MeshCollider& mesh = *collider->AsMeshCollider();
        switch (mesh.TakeUpMeshChange())
        {
        case MeshCollider::MeshChange::None:
            break;
        case MeshCollider::MeshChange::Refitted:
            assert(mesh.staticIndex >= 0);
            dynamics->updateSingleAabb(mesh.staticObject.get());
            DropUnsupportedContacts(mesh);
            break;
        case MeshCollider::MeshChange::NeedsRebuild:
            mesh.shapeChanged = true;
            if (mesh.attachedBody)
                QueueBody(*mesh.attachedBody);
            else
            {
                // Bodies resting on the old surface must look at the new one.
                if (mesh.staticIndex >= 0)
                    WakeTouching(*mesh.staticObject);
                QueueCollider(mesh);
            }
            break;
        }
    }
    ProcessQueues();
}

PhysicsWorld::Moved PhysicsWorld::TakeUpMove(btCollisionObject& object, bool isBody, const Transform& transform,
                                             PhysicsPlacement& placement)
{
    const int layer = LayerOf(transform.GetSceneObject());
    if (layer != placement.layer)
    {
        placement.layer = layer;
        object.setUserIndex2(layer);
        Readd(object, isBody);
    }
    const glm::mat4& matrix = transform.GetLocalToWorldMatrix();
    if (matrix == placement.matrix)
        return Moved::No;
    placement.matrix = matrix;
    return ScaleChanged(AbsoluteScale(transform), placement.scale) ? Moved::Scaled : Moved::Posed;
}

void PhysicsWorld::SyncStatics()
{
    for (Collider* collider : liveStatics)
    {
        btCollisionObject& object = *collider->staticObject;
        const Transform& transform = collider->GetTransform();
        const Moved moved = TakeUpMove(object, false, transform, collider->placement);
        if (moved == Moved::No)
            continue;
        WakeTouching(object);
        if (moved == Moved::Scaled)
        {
            QueueCollider(*collider);
            continue;
        }
        const glm::quat rotation = transform.GetRotation();
        object.setWorldTransform(ToBullet(
            rotation, transform.GetPosition() + rotation * collider->GetShapeOffset(collider->placement.scale)));
        dynamics->updateSingleAabb(&object);
    }
}

void PhysicsWorld::SyncBodies()
{
    for (RigidBody* body : liveBodies)
    {
        btRigidBody& simulated = *body->body;
        const Transform& transform = body->GetTransform();
        const Moved moved = TakeUpMove(simulated, true, transform, body->placement);
        if (moved == Moved::No)
            continue;
        if (moved == Moved::Scaled)
        {
            QueueBody(*body);
            continue;
        }
        const glm::quat rotation = transform.GetRotation();
        const btTransform pose = ToBullet(rotation, transform.GetPosition() + rotation * body->centerOfMass);
        simulated.setWorldTransform(pose);
        // A kinematic body keeps its last step's pose as the start of this move, so the
        // simulation gives it the velocity that pushes others; a dynamic one is teleported.
        if (!body->kinematic)
            simulated.setInterpolationWorldTransform(pose);
        simulated.activate(true);
        dynamics->updateSingleAabb(&simulated);
    }
}

void PhysicsWorld::WriteBack()
{
    for (RigidBody* body : liveBodies)
    {
        if (body->kinematic)
            continue;
        const btRigidBody& simulated = *body->body;
        const bool awake = simulated.isActive();
        // The step in which a body falls asleep still moved it a little.
        if (!awake && !body->awakeAtLastWrite)
            continue;
        body->awakeAtLastWrite = awake;
        const btTransform& pose = simulated.getWorldTransform();
        const glm::quat rotation = glm::normalize(ToGlm(pose.getRotation()));
        const glm::vec3 position = ToGlm(pose.getOrigin()) - rotation * body->centerOfMass;
        Transform& transform = body->GetTransform();
        if (!transform.GetParent())
        {
            transform.SetLocal(position, rotation, transform.GetLocalScale());
        }
        else
        {
            transform.SetPosition(position);
            transform.SetRotation(rotation);
        }
        body->placement.matrix = transform.GetLocalToWorldMatrix();
    }
}

void PhysicsWorld::Readd(btCollisionObject& object, bool isBody)
{
    // Pairs may come or go with the new filter: whatever rests here must look again.
    WakeTouching(object);
    object.activate();
    if (isBody)
    {
        auto& simulated = static_cast<btRigidBody&>(object);
        dynamics->removeRigidBody(&simulated);
        dynamics->addRigidBody(&simulated);
    }
    else
    {
        dynamics->removeCollisionObject(&object);
        dynamics->addCollisionObject(&object, btBroadphaseProxy::StaticFilter,
                                     btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    }
}

void PhysicsWorld::WakeTouching(const btCollisionObject& object)
{
    ForEachContactOf(*dispatcher, object, [](btPersistentManifold& manifold, bool, btCollisionObject& other) {
        if (manifold.getNumContacts() > 0)
            other.activate();
    });
}

// After a refit the contacts kept from the old surface still hold bodies up, even where the
// surface is gone (the opening moved under them), and a resting body is never looked at again.
// Contact points that no longer lie on the surface are dropped and their bodies woken.
void PhysicsWorld::DropUnsupportedContacts(const MeshCollider& collider)
{
    ForEachContactOf(*dispatcher, *collider.staticObject,
                     [&](btPersistentManifold& manifold, bool groundFirst, btCollisionObject& other) {
                         for (int p = manifold.getNumContacts() - 1; p >= 0; --p)
                         {
                             const btManifoldPoint& point = manifold.getContactPoint(p);
                             const btVector3& local = groundFirst ? point.m_localPointA : point.m_localPointB;
                             const int triangle = groundFirst ? point.m_index0 : point.m_index1;
                             if (!collider.IsOnSurface(ToGlm(local), triangle, SUPPORT_TOLERANCE))
                             {
                                 manifold.removeContactPoint(p);
                                 other.activate();
                             }
                         }
                     });
}

// ---------------------------------------------------------------- rays

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           std::uint32_t layerMask, RaycastHit& hit)
{
    const float length = glm::length(direction);
    if (!(length > 1e-12f) || !(maxDistance > 0.0f) || layerMask == 0)
        return false;
    Sync();
    const float reach = std::min(maxDistance, MAX_RAY_LENGTH);
    const btVector3 from = ToBullet(origin);
    const btVector3 to = ToBullet(origin + direction / length * reach);
    RayCallback callback(from, to, layerMask);
    dynamics->rayTest(from, to, callback);
    if (!callback.hasHit())
        return false;
    hit.point = ToGlm(callback.m_hitPointWorld);
    hit.normal = glm::normalize(ToGlm(callback.m_hitNormalWorld));
    hit.distance = callback.m_closestHitFraction * reach;
    const btCollisionObject* object = callback.m_collisionObject;
    if (object->getUserIndex() == KIND_BODY)
    {
        auto* body = static_cast<RigidBody*>(object->getUserPointer());
        const int part = body->compound ? callback.part : 0;
        hit.rigidBody = body;
        hit.collider = part >= 0 && static_cast<std::size_t>(part) < body->parts.size()
                           ? body->parts[static_cast<std::size_t>(part)]
                           : nullptr;
    }
    else
    {
        hit.rigidBody = nullptr;
        hit.collider = static_cast<Collider*>(object->getUserPointer());
    }
    return true;
}

} // namespace engine

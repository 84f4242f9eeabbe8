/*
 * Builds a prop's scene object inside one World::BuildHeld callback, then hands it back frozen.
 * Create adds the look first, then the colliders, the rigid body and last the behaviour; after
 * that CollectParts gathers the parts and Init puts the prop in its pose. AddColliders turns each
 * collider record into a component, on the object itself or on a turned child. Convex colliders
 * take their mesh from a map that all props share, keyed by the point list, which lasts until
 * Shutdown.
 */
#include "game/hole/PropFactory.h"

#include <algorithm>
#include <cassert>
#include <map>
#include <string>
#include <tuple>

#include "engine/core/Mesh.h"
#include "engine/core/MeshFilter.h"
#include "engine/core/SceneObject.h"
#include "engine/core/ServiceSlot.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/hole/PrimitivePartMesh.h"
#include "game/hole/PropBehavior.h"

namespace game
{

namespace
{

// An exact test against zero: a full turn of 360 still counts as turned, which costs one extra
// child but leaves the shape where it belongs.
bool IsTurned(const glm::vec3& rotation)
{
    return rotation != glm::vec3(0.0f);
}

// Orders point lists point by point, and each point by x, then y, then z, because glm::vec3 has no
// operator< for std::map to use. The order of points matters: the same cloud listed in another
// order is a different key and gets its own mesh.
struct PointsLess
{
    bool operator()(const std::vector<glm::vec3>& a, const std::vector<glm::vec3>& b) const
    {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                            [](const glm::vec3& p, const glm::vec3& q)
                                            { return std::tie(p.x, p.y, p.z) < std::tie(q.x, q.y, q.z); });
    }
};

// Copies of one prop share the mesh of each convex collider.
engine::ServiceSlot<std::map<std::vector<glm::vec3>, std::shared_ptr<engine::Mesh>, PointsLess>> convexMeshesSlot;

} // namespace

void PropFactory::Shutdown() { convexMeshesSlot.Shutdown(); }

std::shared_ptr<engine::Mesh> PropFactory::ConvexMesh(const std::vector<glm::vec3>& points)
{
    // operator[] inserts a null pointer for a list not met before, so the null test below means
    // first use. The reference writes straight into the map, whose own share keeps the mesh alive
    // after the props that used it are gone.
    std::shared_ptr<engine::Mesh>& slot = convexMeshesSlot.Get()[points];
    if (!slot)
    {
        slot = std::make_shared<engine::Mesh>("Convex Collider");
        slot->SetVertices(points);
        slot->RecalculateBounds();
    }
    return slot;
}

void PropFactory::AddColliders(engine::SceneObject& object, const PropTemplate& propTemplate)
{
    int index = 0;
    for (const PropCollider& collider : propTemplate.colliders)
    {
        // Colliders carry no rotation of their own: a turned one sits on a child turned for it.
        engine::SceneObject* host = &object;
        glm::vec3 center = collider.center;
        // A sphere looks the same however it is turned, and a convex shape is built from its
        // points alone, so just boxes and capsules need the child.
        if (IsTurned(collider.rotation) &&
            (collider.shape == ColliderShape::Box || collider.shape == ColliderShape::Capsule))
        {
            host = engine::SceneObject::Create("Collider " + std::to_string(index), &object);
            host->GetTransform().SetLocal(collider.center, engine::Transform::EulerToQuat(collider.rotation),
                                          glm::vec3(1.0f));
            // The child already stands at the collider's centre. Keeping the offset as well would
            // apply it twice: a centre of (0, 2, 0) with a quarter turn about z would end up two
            // units off to the side.
            center = glm::vec3(0.0f);
        }
        switch (collider.shape)
        {
        case ColliderShape::Box:
        {
            auto* box = host->AddComponent<engine::BoxCollider>();
            box->SetSize(collider.size);
            box->SetCenter(center);
            break;
        }
        case ColliderShape::Sphere:
        {
            auto* sphere = host->AddComponent<engine::SphereCollider>();
            sphere->SetRadius(collider.radius);
            sphere->SetCenter(center);
            break;
        }
        case ColliderShape::Capsule:
        {
            auto* capsule = host->AddComponent<engine::CapsuleCollider>();
            capsule->SetRadius(collider.radius);
            capsule->SetHeight(collider.height);
            capsule->SetDirection(engine::CapsuleCollider::Y_AXIS);
            capsule->SetCenter(center);
            break;
        }
        case ColliderShape::Convex:
        {
            auto* mesh = host->AddComponent<engine::MeshCollider>();
            mesh->SetSharedMesh(ConvexMesh(collider.points));
            mesh->SetConvex(true);
            break;
        }
        }
        // Counts every collider, not just the turned ones, so a child's name gives its place in
        // the record: a turned third collider is "Collider 2".
        ++index;
    }
}

PropBehavior* PropFactory::Create(const Prop& prop, const PropPlacement& placement,
                                  engine::SceneObject* parent)
{
    engine::World* world = engine::World::Current();
    assert(world != nullptr);
    const PropTemplate& propTemplate = prop.propTemplate;
    PropBehavior* behavior = nullptr;
    // The callback has to run before BuildHeld returns: it fills behavior by reference, and the
    // lines after the call use it.
    world->BuildHeld(
        [&]()
        {
            engine::SceneObject* object = engine::SceneObject::Create(prop.name, parent);
            object->GetTransform().SetPosition(placement.position);
            object->GetTransform().SetEulerAngles(placement.rotation);

            object->AddComponent<engine::MeshFilter>(PrimitivePartMesh::Shared(propTemplate.parts));
            auto* renderer = object->AddComponent<engine::MeshRenderer>(PrimitivePartMesh::SharedMaterial());

            AddColliders(*object, propTemplate);
            auto* body = object->AddComponent<engine::RigidBody>();
            body->SetMass(propTemplate.mass);
            body->SetDrag(propTemplate.drag);
            body->SetAngularDrag(propTemplate.angularDrag);
            // Kinematic from the start, so gravity cannot move the prop out of its placement
            // before Init.
            body->SetKinematic(true);

            behavior = object->AddComponent<PropBehavior>();
            behavior->meshRenderer = renderer;
            // Flat props cast a sliver in the sun's map: a contact shadow keeps them on the ground.
            renderer->contactShadow = true;
            return object;
        });
    assert(behavior != nullptr);
    // Must come before Init, which ends with the colliders switched off and so needs the list of
    // them filled.
    behavior->CollectParts();
    behavior->Init(prop, placement);
    return behavior;
}

} // namespace game

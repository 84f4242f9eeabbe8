/*
 * Builds scene objects from JSON templates and checks that the physics components take over their
 * fields, work in the simulation and are left out when a field is bad. Component types are
 * registered by name before a template is read, Instantiate turns the description into an object,
 * and the tests then inspect its components, some after running physics steps. The last test works
 * on HullCache directly and checks that its size stays bounded.
 */
#include <gtest/gtest.h>

#include "PhysicsScene.h"
#include "base/Log.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/MeshFilter.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/PrimitiveMesh.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/HullCache.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/SphereCollider.h"

namespace engine::test
{
namespace
{

// Takes no world, so callers create a World or PhysicsScene first. A description that is refused
// fails the test here and yields null, which the callers assert on before using the object.
SceneObject* Instantiate(const nlohmann::ordered_json& description)
{
    const auto copy = ObjectTemplate::FromJson(description, "Test");
    EXPECT_TRUE(copy.Ok()) << copy.error;
    return copy ? (*copy.value)->Instantiate(nullptr) : nullptr;
}

TEST(PhysicsComponents, TemplatesBuildBodiesAndCollidersWithTheirFields)
{
    RegisterPhysicsComponents();
    PhysicsScene scene;
    SceneObject* prop = Instantiate(nlohmann::ordered_json::parse(R"({
        "name": "Bench",
        "components": [
            {"type": "RigidBody", "mass": 3, "drag": 0.5, "angularDrag": 2, "isKinematic": true, "useGravity": false},
            {"type": "BoxCollider", "size": [2, 1, 0.5], "center": [0, 0.5, 0]},
            {"type": "SphereCollider", "radius": 0.25, "center": [1, 0, 0]},
            {"type": "CapsuleCollider", "radius": 0.3, "height": 1.5, "direction": 2, "center": [0, 1, 0]},
            {"type": "MeshCollider", "convex": true, "enabled": false}
        ]})"));
    ASSERT_NE(prop, nullptr);

    auto* body = prop->GetComponent<RigidBody>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->GetMass(), 3.0f);
    EXPECT_EQ(body->GetDrag(), 0.5f);
    EXPECT_EQ(body->GetAngularDrag(), 2.0f);
    EXPECT_TRUE(body->IsKinematic());
    EXPECT_FALSE(body->GetUseGravity());

    auto* box = prop->GetComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetSize(), glm::vec3(2, 1, 0.5f));
    EXPECT_EQ(box->GetCenter(), glm::vec3(0, 0.5f, 0));

    auto* sphere = prop->GetComponent<SphereCollider>();
    ASSERT_NE(sphere, nullptr);
    EXPECT_EQ(sphere->GetRadius(), 0.25f);
    EXPECT_EQ(sphere->GetCenter(), glm::vec3(1, 0, 0));

    auto* capsule = prop->GetComponent<CapsuleCollider>();
    ASSERT_NE(capsule, nullptr);
    EXPECT_EQ(capsule->GetRadius(), 0.3f);
    EXPECT_EQ(capsule->GetHeight(), 1.5f);
    EXPECT_EQ(capsule->GetDirection(), CapsuleCollider::Z_AXIS);

    auto* mesh = prop->GetComponent<MeshCollider>();
    ASSERT_NE(mesh, nullptr);
    EXPECT_TRUE(mesh->IsConvex());
    EXPECT_FALSE(mesh->IsEnabled());

    // The fields above can be read right after instantiation; simulation and the link from
    // collider to body are checked after one step.
    scene.Run(STEP);
    EXPECT_TRUE(body->IsSimulated());
    EXPECT_EQ(box->GetAttachedRigidBody(), body);
}

// The template gives the collider no mesh of its own, so it has to end up with the very mesh its
// object's MeshFilter holds.
TEST(PhysicsComponents, TemplateMeshColliderTakesItsObjectsMesh)
{
    RegisterPhysicsComponents();
    ComponentRegistry::Register<MeshFilter>("MeshFilter");
    PhysicsScene scene;
    scene.FlatGround();
    const nlohmann::ordered_json description = nlohmann::ordered_json::parse(R"({
        "name": "Crate", "position": [0, 1, 0],
        "components": [
            {"type": "MeshFilter", "primitive": "Box", "size": [1, 1, 1]},
            {"type": "MeshCollider", "convex": true},
            {"type": "RigidBody"}
        ]})");
    SceneObject* first = Instantiate(description);
    SceneObject* second = Instantiate(description);
    ASSERT_TRUE(first && second);
    // Both copies start at (0, 1, 0); moving one by 3 along x keeps the unit boxes from
    // overlapping.
    second->GetTransform().SetPosition({3, 1, 0});
    auto* collider = first->GetComponent<MeshCollider>();
    ASSERT_NE(collider->GetSharedMesh(), nullptr);
    EXPECT_EQ(collider->GetSharedMesh(), first->GetComponent<MeshFilter>()->GetSharedMesh());
    // Long enough to fall and settle: the centres drop from y = 1 to half the box height, 0.5,
    // above the ground at 0.
    scene.Run(1.5);
    EXPECT_NEAR(first->GetTransform().GetPosition().y, 0.5f, 0.03f);
    EXPECT_NEAR(second->GetTransform().GetPosition().y, 0.5f, 0.03f);
    EXPECT_EQ(scene.physics->GetHullCache().GetSize(), 1u); // both copies use one hull
}

struct BadFieldCase
{
    const char* json;
    const char* message;
};

// A bad field costs the component, not the object: the object is still created, its component list
// is empty, and the log names the field.
TEST(PhysicsComponents, BadFieldsAreReportedAndTheComponentLeftOut)
{
    RegisterPhysicsComponents();
    const BadFieldCase cases[] = {
        {R"({"type": "RigidBody", "mass": 0})", "mass"},
        {R"({"type": "RigidBody", "drag": -1})", "drag"},
        {R"({"type": "CapsuleCollider", "direction": 3})", "direction"},
        {R"({"type": "SphereCollider", "radius": -0.5})", "radius"},
        {R"({"type": "BoxCollider", "size": [1, 2]})", "size"},
    };
    for (const BadFieldCase& c : cases)
    {
        // A fresh world and log for each case, so a message from an earlier case cannot satisfy a
        // later check.
        World world;
        base::LogCapture log;
        nlohmann::ordered_json description;
        description["name"] = "Broken";
        description["components"] = nlohmann::ordered_json::array({nlohmann::ordered_json::parse(c.json)});
        SceneObject* object = Instantiate(description);
        ASSERT_NE(object, nullptr);
        EXPECT_TRUE(object->GetAllComponents().empty()) << c.json;
        EXPECT_TRUE(log.Contains(c.message)) << c.json;
    }
}

} // namespace
} // namespace engine::test

namespace engine::test
{
namespace
{
TEST(PhysicsComponents, HullsOfScalesNoLongerAskedForLeaveTheCache)
{
    // Level after level brings props at scales that do not come back: the cache follows what is in
    // use instead of keeping a hull for every scale ever seen.
    HullCache cache;
    const auto box = std::make_shared<const Mesh>(PrimitiveMesh::Box());
    // A box hull has 8 corner points. The last check asks the cache again instead of reading
    // through this reference after the many lookups between.
    const HullCache::Hull& kept = cache.Get(box, glm::vec3(1.0f));
    EXPECT_EQ(kept.points.size(), 8u);
    for (int i = 1; i <= 20000; ++i)
    {
        // Scales run from 1.0001 to 3.0 in steps far larger than float rounding, so these are
        // 20000 different hulls, each requested once.
        cache.Get(box, glm::vec3(1.0f + static_cast<float>(i) * 1e-4f));
        if (i % 100 == 0)
            cache.Get(box, glm::vec3(1.0f)); // one scale stays in use all along
    }
    // The limit depends on the idle span and not on the 20000 scales requested, so a cache that
    // kept them all would have to exceed it as long as that span is well below their number.
    EXPECT_LT(cache.GetSize(), 3 * HullCache::MAX_IDLE_LOOKUPS);
    EXPECT_EQ(cache.Get(box, glm::vec3(1.0f)).points.size(), 8u);
}
} // namespace
} // namespace engine::test

#pragma once

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Mesh.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace engine::test
{

constexpr double STEP = World::FIXED_STEP;
constexpr int GROUND_LAYER = 6;

/// Appends the collider of a flat rectangle [x0, x1] × [z0, z1] at y = 0 extruded `depth` downwards,
/// made like the game's ground pieces: the top, the same triangles again below, and side walls.
inline void AppendSlab(std::vector<glm::vec3>& vertices, std::vector<std::uint32_t>& triangles, float x0, float z0,
                       float x1, float z1, float depth = 10.0f)
{
    const auto base = static_cast<std::uint32_t>(vertices.size());
    const glm::vec3 outline[4] = {{x0, 0, z0}, {x0, 0, z1}, {x1, 0, z1}, {x1, 0, z0}};
    for (const glm::vec3& v : outline)
        vertices.push_back(v);
    for (const glm::vec3& v : outline)
        vertices.push_back(v - glm::vec3(0, depth, 0));
    const std::uint32_t top[6] = {0, 1, 2, 0, 2, 3};
    for (std::uint32_t i : top)
        triangles.push_back(base + i);
    for (std::uint32_t i : top)
        triangles.push_back(base + i + 4);
    for (std::uint32_t i = 0; i < 4; ++i)
    {
        const std::uint32_t a = i == 0 ? 3 : i - 1;
        const std::uint32_t wall[6] = {a, a + 4, i + 4, a, i + 4, i};
        for (std::uint32_t w : wall)
            triangles.push_back(base + w);
    }
}

/// Writes a square ground of half side `half` with a square opening of half side `openingHalf`
/// around (cx, cz), as four slabs; the layout is the same wherever the opening is.
inline void WriteGroundWithOpening(Mesh& mesh, float half, float cx, float cz, float openingHalf)
{
    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> triangles;
    AppendSlab(vertices, triangles, -half, -half, cx - openingHalf, half);
    AppendSlab(vertices, triangles, cx + openingHalf, -half, half, half);
    AppendSlab(vertices, triangles, cx - openingHalf, -half, cx + openingHalf, cz - openingHalf);
    AppendSlab(vertices, triangles, cx - openingHalf, cz + openingHalf, cx + openingHalf, half);
    mesh.Clear();
    mesh.SetVertices(std::move(vertices));
    mesh.SetTriangles(std::move(triangles));
}

/// A world with physics and helpers to put grounds and boxes in it.
class PhysicsScene
{
public:
    PhysicsScene() : physics(world.AddSystem(std::make_unique<PhysicsWorld>(world))) {}

    /// Runs frames of one fixed step each.
    void Run(double seconds)
    {
        const int frames = static_cast<int>(std::lround(seconds / STEP));
        for (int i = 0; i < frames; ++i)
            world.Tick(STEP);
    }

    /// A static ground piece on the ground layer with its own collider mesh.
    MeshCollider* Ground(const std::shared_ptr<Mesh>& mesh, const std::string& name = "Ground")
    {
        SceneObject* object = world.CreateObject(name);
        object->SetLayer(GROUND_LAYER);
        auto* collider = object->AddComponent<MeshCollider>();
        collider->SetSharedMesh(mesh);
        return collider;
    }

    /// A flat ground of half side `half` (no opening).
    MeshCollider* FlatGround(float half = 10.0f)
    {
        auto mesh = std::make_shared<Mesh>("flat");
        std::vector<glm::vec3> vertices;
        std::vector<std::uint32_t> triangles;
        AppendSlab(vertices, triangles, -half, -half, half, half);
        mesh->SetVertices(std::move(vertices));
        mesh->SetTriangles(std::move(triangles));
        return Ground(mesh);
    }

    /// A dynamic box with a box collider.
    RigidBody* Box(const glm::vec3& position, const glm::vec3& size = glm::vec3(1.0f), const std::string& name = "Box")
    {
        SceneObject* object = world.CreateObject(name);
        object->GetTransform().SetPosition(position);
        object->AddComponent<BoxCollider>()->SetSize(size);
        return object->AddComponent<RigidBody>();
    }

    static glm::vec3 PositionOf(const RigidBody* body) { return body->GetTransform().GetPosition(); }

    World world;
    PhysicsWorld* physics;
};

} // namespace engine::test

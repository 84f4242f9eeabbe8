#include <cmath>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Mesh.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace
{
using namespace engine;

constexpr int HOLE_RESOLUTION = 5;
constexpr float HALF = 12.0f;
constexpr float DEPTH = 10.0f;

// The surface extruded downwards, made the way the game makes its ground colliders: the top,
// the same triangles below, then a wall along the outline.
void Extrude(Mesh& mesh, const std::vector<glm::vec3>& top, const std::vector<std::uint32_t>& triangles)
{
    const auto n = static_cast<std::uint32_t>(top.size());
    std::vector<glm::vec3> vertices = top;
    for (const glm::vec3& v : top)
        vertices.push_back(v - glm::vec3(0, DEPTH, 0));
    std::vector<std::uint32_t> indices = triangles;
    for (std::uint32_t index : triangles)
        indices.push_back(index + n);
    for (std::uint32_t i = 0; i < n; ++i)
    {
        const std::uint32_t a = i == 0 ? n - 1 : i - 1;
        indices.insert(indices.end(), {a, a + n, i + n, a, i + n, i});
    }
    mesh.Clear();
    mesh.SetVertices(std::move(vertices));
    mesh.SetTriangles(std::move(indices));
}

glm::vec3 Turn(const glm::vec3& direction, float radians)
{
    return glm::angleAxis(radians, glm::vec3(0, 1, 0)) * direction;
}

// One quadrant piece of the ground around the opening (corner, two edge points, quarter circle).
void BuildQuadrant(Mesh& mesh, const glm::vec3& corner, const glm::vec3& first, const glm::vec3& last,
                   const glm::vec3& start, const glm::vec3& hole, float radius)
{
    std::vector<glm::vec3> top = {first, corner, last};
    for (int k = 0; k <= HOLE_RESOLUTION; ++k)
        top.push_back(hole + radius * Turn(start, glm::half_pi<float>() * static_cast<float>(k) / HOLE_RESOLUTION));
    std::vector<std::uint32_t> triangles = {0, 1, 3, 1, 2, HOLE_RESOLUTION + 3};
    for (std::uint32_t h = 3; h <= HOLE_RESOLUTION + 2; ++h)
        triangles.insert(triangles.end(), {h, 1, h + 1});
    Extrude(mesh, top, triangles);
}

void BuildQuadrants(const std::vector<std::shared_ptr<Mesh>>& meshes, const glm::vec3& p, float r)
{
    const float h = HALF;
    BuildQuadrant(*meshes[0], {-h, 0, h}, {-h, 0, p.z}, {p.x, 0, h}, {-1, 0, 0}, p, r);
    BuildQuadrant(*meshes[1], {h, 0, h}, {p.x, 0, h}, {h, 0, p.z}, {0, 0, 1}, p, r);
    BuildQuadrant(*meshes[2], {h, 0, -h}, {h, 0, p.z}, {p.x, 0, -h}, {1, 0, 0}, p, r);
    BuildQuadrant(*meshes[3], {-h, 0, -h}, {p.x, 0, -h}, {-h, 0, p.z}, {0, 0, -1}, p, r);
}

std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments)
{
    auto mesh = std::make_shared<Mesh>("cylinder");
    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> triangles;
    for (int i = 0; i < segments; ++i)
    {
        const float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(segments);
        vertices.push_back({radius * std::cos(a), 0, radius * std::sin(a)});
        vertices.push_back({radius * std::cos(a), height, radius * std::sin(a)});
    }
    for (int i = 0; i < segments; ++i)
    {
        const auto a = static_cast<std::uint32_t>(2 * i);
        const auto b = static_cast<std::uint32_t>(2 * ((i + 1) % segments));
        triangles.insert(triangles.end(), {a, a + 1, b + 1, a, b + 1, b});
    }
    mesh->SetVertices(std::move(vertices));
    mesh->SetTriangles(std::move(triangles));
    return mesh;
}

// A level in play: props (some woken near the hole, the rest frozen) on eight ground pieces, of
// which the four around the opening are rebuilt every frame.
struct Level
{
    World world;
    PhysicsWorld* physics = world.AddSystem(std::make_unique<PhysicsWorld>(world));
    std::vector<std::shared_ptr<Mesh>> quadrants;
    std::vector<MeshCollider*> quadrantColliders;
    std::vector<RigidBody*> awake;
    int frame = 0;

    Level(int props, int woken)
    {
        for (int i = 0; i < 8; ++i)
        {
            SceneObject* piece = world.CreateObject("Ground");
            piece->SetLayer(6);
            auto mesh = std::make_shared<Mesh>();
            auto* collider = piece->AddComponent<MeshCollider>();
            collider->SetSharedMesh(mesh);
            if (i < 4)
            {
                mesh->MarkFrequentlyUpdated();
                quadrants.push_back(mesh);
                quadrantColliders.push_back(collider);
            }
            else
            {
                const float h = HALF;
                const float outer = h + 100.0f;
                const glm::vec3 strips[4][4] = {
                    {{-h, 0, h}, {-h, 0, outer}, {h, 0, outer}, {h, 0, h}},
                    {{-h, 0, -outer}, {-h, 0, -h}, {h, 0, -h}, {h, 0, -outer}},
                    {{h, 0, -outer}, {h, 0, outer}, {outer, 0, outer}, {outer, 0, -outer}},
                    {{-outer, 0, -outer}, {-outer, 0, outer}, {-h, 0, outer}, {-h, 0, -outer}},
                };
                const glm::vec3* strip = strips[i - 4];
                Extrude(*mesh, {strip[0], strip[1], strip[2], strip[3]}, {0, 1, 2, 0, 2, 3});
            }
        }
        BuildQuadrants(quadrants, glm::vec3(0.0f), 1.0f);

        const std::shared_ptr<Mesh> barrel = Cylinder(0.4f, 0.8f, 12);
        for (int i = 0; i < props; ++i)
        {
            SceneObject* prop = world.CreateObject("Prop");
            const bool awakeProp = i < woken;
            // Woken props stand in a ring around the opening, the frozen ones further out.
            const float ring = awakeProp ? 3.5f + static_cast<float>(i % 5) : 13.0f + static_cast<float>(i % 10);
            const float angle = static_cast<float>(i) * 2.39996f;
            prop->GetTransform().SetPosition({ring * std::cos(angle), i % 2 ? 0.0f : 0.4f, ring * std::sin(angle)});
            Collider* collider = nullptr;
            if (i % 2)
            {
                auto* mesh = prop->AddComponent<MeshCollider>();
                mesh->SetSharedMesh(barrel);
                mesh->SetConvex(true);
                collider = mesh;
            }
            else
            {
                auto* box = prop->AddComponent<BoxCollider>();
                box->SetSize(glm::vec3(0.8f));
                collider = box;
            }
            auto* body = prop->AddComponent<RigidBody>();
            if (awakeProp)
            {
                awake.push_back(body);
                continue;
            }
            body->SetKinematic(true);
            body->Sleep();
            collider->SetEnabled(false);
        }
        for (int i = 0; i < 100; ++i)
            Frame();
    }

    // What a frame of play asks of physics: the opening follows the hole, the four pieces are
    // rebuilt and their colliders told to take up the new meshes, then one step.
    void Frame()
    {
        ++frame;
        const float t = static_cast<float>(frame) * 0.05f;
        const glm::vec3 hole(0.5f * std::cos(t), 0.0f, 0.5f * std::sin(t));
        BuildQuadrants(quadrants, hole, 1.0f);
        for (MeshCollider* collider : quadrantColliders)
        {
            collider->SetConvex(true);
            collider->SetConvex(false);
        }
        for (RigidBody* body : awake)
            body->WakeUp(); // keep the woken props in the simulation's active set
        physics->Step(World::FIXED_STEP);
    }
};

// The frame the game asks for most: 300 props, 50 of them woken, over the rebuilt ground.
void BM_PhysicsStep300Props(benchmark::State& state)
{
    Level level(300, 50);
    for (auto _ : state)
        level.Frame();
    state.counters["simulated"] = level.physics->GetSimulatedObjectCount();
}
BENCHMARK(BM_PhysicsStep300Props)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The ground's share alone: four pieces rebuilt, refitted and stepped with nothing on them.
void BM_GroundRebuiltEveryFrame(benchmark::State& state)
{
    Level level(0, 0);
    for (auto _ : state)
        level.Frame();
}
BENCHMARK(BM_GroundRebuiltEveryFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

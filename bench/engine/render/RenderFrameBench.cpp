/*
 * Measures a frame in separate stages over one synthetic field of props. FrameOfALevel draws whole
 * frames through a headless context, PlanOfALevel and ShadowPlanOfALevel time the CPU planning
 * alone, and RebuildFourDynamicMeshes refills small meshes with or without an upload. The first
 * three share BuildLevel, which takes no world, so each constructs its World just before calling
 * it. ShadowPlan works from a finished DrawPlan, so the camera's plan has to be built first, with
 * casters gathered.
 */
#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <glm/gtc/constants.hpp>

#include "base/Log.h"
#include "engine/core/MeshFilter.h"
#include "engine/core/PrimitiveMesh.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawPlan.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShadowPlan.h"

namespace
{
using namespace engine;

// Mesh and material come in as shared pointers, so many props can refer to the same two resources
// and the renderer can batch them.
SceneObject* Drawn(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material, const glm::vec3& position, int layer = 0)
{
    SceneObject* object = SceneObject::Create("Prop");
    object->GetTransform().SetPosition(position);
    object->SetLayer(layer);
    object->AddComponent<MeshFilter>(std::move(mesh));
    object->AddComponent<MeshRenderer>(std::move(material));
    return object;
}

// A level's worth of props: objects of six shapes in four colours on a checkered ground (rows of 15,
// 0.8 apart, or of 80 past 300; 300 make a large level of the game, 6,400 the stress level), a sun and a camera looking
// down at the field as the game's does.
Camera* BuildLevel(int count = 300)
{
    SceneObject* sun = SceneObject::Create("Sun");
    sun->GetTransform().SetEulerAngles({50, -30, 0});
    sun->AddComponent<Light>();
    auto ground = std::make_shared<Material>(Shader::Find("Ground"));
    ground->SetColor("_BaseColor", {0.55f, 0.8f, 0.42f, 1});
    ground->SetColor("_AdditionalColor", {0.48f, 0.72f, 0.36f, 1});
    // 300 props make 20 rows of 15, and 6,400 make a square of 80 by 80.
    const int row = count <= 300 ? 15 : 80;
    // The ground grows with the field but not below 60: a row of 15 needs 15 * 0.8 + 10 = 22 and
    // gets 60, a row of 80 gets 74.
    const float side = std::max(60.0f, static_cast<float>(row) * 0.8f + 10.0f);
    Drawn(std::make_shared<Mesh>(PrimitiveMesh::Plane({side, side}, 1)), ground, {0, 0, side / 2 - 20}, 6)
        ->GetComponent<MeshRenderer>()
        ->castShadows = false;

    // Made once and shared by all props. The number of shapes and colours must match the % 6 and %
    // 4 in the loop below, which index these lists unchecked.
    std::vector<std::shared_ptr<Mesh>> shapes = {
        std::make_shared<Mesh>(PrimitiveMesh::Box({0.8f, 0.8f, 0.8f})), std::make_shared<Mesh>(PrimitiveMesh::Sphere(0.4f, 12, 6)),
        std::make_shared<Mesh>(PrimitiveMesh::Cylinder(0.3f, 0.9f, 10)), std::make_shared<Mesh>(PrimitiveMesh::Cone(0.4f, 1.0f, 8)),
        std::make_shared<Mesh>(PrimitiveMesh::Capsule(0.25f, 0.9f, 10, 2)), std::make_shared<Mesh>(PrimitiveMesh::Box({1.2f, 0.3f, 0.6f}))};
    std::vector<std::shared_ptr<Material>> colours;
    for (const glm::vec4& c : {glm::vec4(0.9f, 0.4f, 0.2f, 1), glm::vec4(0.2f, 0.5f, 0.9f, 1), glm::vec4(0.95f, 0.8f, 0.2f, 1),
                               glm::vec4(0.8f, 0.2f, 0.3f, 1)})
    {
        auto material = std::make_shared<Material>(Shader::Find("Lit"));
        material->SetMainColor(c);
        colours.push_back(material);
    }
    for (int i = 0; i < count; ++i)
    {
        // The shape changes with every prop and the colour after every six, so the 24 combinations
        // repeat from prop 24 on. Subtracting half the row width centres it on x = 0: with 15 in a
        // row, x runs from -5.6 to 5.6.
        SceneObject* prop = Drawn(shapes[static_cast<std::size_t>(i % 6)], colours[static_cast<std::size_t>((i / 6) % 4)],
                                  {static_cast<float>(i % row) * 0.8f - static_cast<float>(row - 1) * 0.4f, 0.5f,
                                   static_cast<float>(i / row) * 0.8f});
        // Turns neighbours by different angles, so their transforms differ in more than position:
        // prop 10 gets 370 % 360 = 10 degrees.
        prop->GetTransform().SetEulerAngles({0, static_cast<float>(i * 37 % 360), 0});
    }
    SceneObject* eye = SceneObject::Create("Main Camera");
    eye->GetTransform().SetPosition({0, 14, -8});
    eye->GetTransform().SetEulerAngles({50, 0, 0});
    auto* camera = eye->AddComponent<Camera>();
    camera->isMain = true;
    return camera;
}

// Takes a copy, so sorting leaves the caller's samples in order. An even number of samples gives
// the upper of the middle two: of four, the one at index 2.
double Median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

const char* ModeName(ShadowMode mode)
{
    return mode == ShadowMode::Map ? "map" : mode == ShadowMode::Blob ? "blob" : "none";
}

// One frame of a level drawn headless at 720 × 1280, finished on the GPU: batching on or off, the shadow
// mode (0 the sun's map, 1 blobs, 2 none), the number of objects.
void FrameOfALevel(benchmark::State& state)
{
    const bool batching = state.range(0) != 0;
    RenderSettings::shadowMode = static_cast<ShadowMode>(state.range(1));
    std::unique_ptr<GraphicsContext> context = GraphicsContext::CreateHeadless(720, 1280);
    if (!context)
    {
        // A machine without such a context reports a skipped benchmark; the context is
        // dereferenced further down, so the return is needed as well.
        state.SkipWithError("no headless EGL/GLES 3.0 context");
        return;
    }
    {
        // At the end of this block the renderer goes first, then the world, both while the context
        // they were used with still exists.
        World world;
        BuildLevel(static_cast<int>(state.range(2)));
        Renderer renderer(*context);
        renderer.SetBatching(batching);
        renderer.RenderFrame(&world); // compiles shaders and uploads meshes
        // Lets the first frame's work finish here, so it doesn't spill into the first timed
        // iteration.
        renderer.WaitForGpu();
        std::vector<double> milliseconds;
        for (auto _ : state)
        {
            // Each frame is also timed by hand because the library reports a mean per run, which a
            // few slow frames can pull up; the median hardly moves.
            const auto start = std::chrono::steady_clock::now();
            renderer.RenderFrame(&world);
            renderer.WaitForGpu();
            milliseconds.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
        // Nothing in the scene moves between iterations, so figures read once after the loop
        // describe the frames that were timed.
        state.counters["draw_calls"] = renderer.GetStats().drawCalls;
        state.counters["objects_drawn"] = renderer.GetStats().objectsDrawn;
        state.counters["median_ms"] = Median(milliseconds);
        state.counters["shadow_casters"] = renderer.GetStats().shadowCasters;
        state.counters["shadow_draw_calls"] = renderer.GetStats().shadowDrawCalls;
        state.SetLabel(std::string(ModeName(RenderSettings::shadowMode)) + " shadows, " + context->GetRendererName());
    }
    // The shadow mode is static, so it would otherwise outlast this run.
    RenderSettings::Reset();
}
// The values in Args follow the order of ArgNames and reach the function as range(0), range(1) and
// range(2).
BENCHMARK(FrameOfALevel)
    ->ArgNames({"batching", "shadows", "objects"})
    ->Args({1, 0, 300})
    ->Args({1, 1, 300})
    ->Args({1, 2, 300})
    ->Args({1, 0, 6400})
    ->Args({1, 1, 6400})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
// The unbatched counterpart of {1, 1, 300} above: the same blobs and objects, so the difference
// between the two is what batching brings.
BENCHMARK(FrameOfALevel)->ArgNames({"batching", "shadows", "objects"})->Args({0, 1, 300})->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Planning the same frame on the CPU only: culling, sorting and batching of the renderers, with the
// shadow casters gathered for the sun's map (1) or not (0).
void PlanOfALevel(benchmark::State& state)
{
    World world;
    Camera* camera = BuildLevel(static_cast<int>(state.range(0)));
    const DrawPlan::Shadows shadows = state.range(1) != 0 ? DrawPlan::Shadows::Casters : DrawPlan::Shadows::None;
    DrawPlan plan;
    for (auto _ : state)
    {
        // Needs no graphics context, unlike FrameOfALevel. The camera and props stand still, so
        // each pass plans the same input.
        plan.Build(*camera, world, true, shadows);
        benchmark::DoNotOptimize(plan.GetBatches().data());
    }
    state.counters["batches"] = static_cast<double>(plan.GetBatches().size());
}
BENCHMARK(PlanOfALevel)->ArgNames({"objects", "casters"})->Args({300, 0})->Args({300, 1})->Args({6400, 0})->Args({6400, 1})->Unit(benchmark::kMicrosecond);

// Planning the sun's depth pass on the CPU: the light frustum over the camera's view of the ground and
// the casters in it, batched by mesh, among 300 or 6,400 renderers (the camera's plan, which gathers
// them, is measured with it: PlanOfALevel).
void ShadowPlanOfALevel(benchmark::State& state)
{
    World world;
    Camera* camera = BuildLevel(static_cast<int>(state.range(0)));
    DrawPlan plan;
    ShadowPlan shadows;
    // The light direction is given directly, with negative y pointing down; it isn't read from the
    // Sun object in the level.
    const glm::vec3 sun = glm::normalize(glm::vec3(0.35f, -1.0f, 0.55f));
    // Built once ahead of the loop, so the timing covers only shadows.Build, which reads this
    // plan. Casters must be asked for here, as they are its input.
    plan.Build(*camera, world, true, DrawPlan::Shadows::Casters);
    for (auto _ : state)
    {
        shadows.Build(*camera, plan, sun, 1024);
        benchmark::DoNotOptimize(shadows.GetInstances().data());
    }
    state.counters["casters"] = static_cast<double>(shadows.GetInstances().size());
    state.counters["batches"] = static_cast<double>(shadows.GetBatches().size());
}
BENCHMARK(ShadowPlanOfALevel)->Arg(300)->Arg(6400)->ArgName("objects")->Unit(benchmark::kMicrosecond);

// The ground's four quadrant pieces around the opening: rebuilt from the hole's position every frame
// (R = 5: 9 vertices and 7 triangles each), then taken up by the renderer.
void RebuildQuadrant(Mesh& mesh, const glm::vec3& corner, const glm::vec3& hole, float radius, float startAngle)
{
    constexpr int R = 5;
    // The mesh's lists are refilled in place: clear() keeps a vector's capacity, so later rebuilds
    // of the same size need no new allocation.
    std::vector<glm::vec3>& vertices = mesh.EditVertices();
    std::vector<std::uint32_t>& triangles = mesh.EditTriangles();
    vertices.clear();
    triangles.clear();
    vertices.push_back({corner.x, 0, hole.z});
    vertices.push_back(corner);
    vertices.push_back({hole.x, 0, corner.z});
    for (int k = 0; k <= R; ++k)
    {
        // The angle runs from +z towards +x: with startAngle 0, k = 0 gives +z and k = R gives +x,
        // a quarter turn in R steps.
        const float angle = startAngle + glm::half_pi<float>() * static_cast<float>(k) / R;
        vertices.push_back(hole + radius * glm::vec3(std::sin(angle), 0, std::cos(angle)));
    }
    // Vertices 0 to 2 are the outer points and 3 to 8 the arc. Two triangles use the outer points,
    // (0, 1, 3) and (1, 2, 8); the loop then fans the five arc segments from the corner, (3, 1, 4)
    // to (7, 1, 8).
    triangles.insert(triangles.end(), {0, 1, 3, 1, 2, R + 3});
    for (std::uint32_t h = 3; h <= R + 2; ++h)
        triangles.insert(triangles.end(), {h, 1, h + 1});
    // Comes last, once both lists are complete, since writing through the references doesn't
    // itself tell the mesh anything.
    mesh.MarkChanged();
}

void RebuildFourDynamicMeshes(benchmark::State& state)
{
    const bool upload = state.range(0) != 0;
    std::unique_ptr<GraphicsContext> context = upload ? GraphicsContext::CreateHeadless(64, 64) : nullptr;
    if (upload && !context)
    {
        state.SkipWithError("no headless EGL/GLES 3.0 context");
        return;
    }
    // Null when upload is 0, and the checks below then leave only the CPU rebuild in the timing.
    std::unique_ptr<Renderer> renderer = upload ? std::make_unique<Renderer>(*context) : nullptr;
    std::vector<std::shared_ptr<Mesh>> pieces;
    for (int i = 0; i < 4; ++i)
    {
        pieces.push_back(std::make_shared<Mesh>());
        pieces.back()->MarkFrequentlyUpdated();
    }
    const glm::vec3 corners[4] = {{-20, 0, 20}, {20, 0, 20}, {20, 0, -20}, {-20, 0, -20}};
    const float starts[4] = {-glm::half_pi<float>(), 0.0f, glm::half_pi<float>(), glm::pi<float>()};
    float t = 0.0f;
    for (auto _ : state)
    {
        // Moves the hole along a circle of radius 3, so each iteration writes different vertices.
        t += 0.016f;
        const glm::vec3 hole(std::sin(t) * 3.0f, 0, std::cos(t) * 3.0f);
        for (int i = 0; i < 4; ++i)
        {
            RebuildQuadrant(*pieces[static_cast<std::size_t>(i)], corners[i], hole, 1.5f, starts[i]);
            if (renderer)
                renderer->UploadMesh(pieces[static_cast<std::size_t>(i)]);
        }
        benchmark::DoNotOptimize(pieces.front()->GetVertices().data());
    }
    // Outside the loop, so the timing covers handing the meshes over and not the GPU finishing
    // with them.
    if (renderer)
        renderer->WaitForGpu();
}
BENCHMARK(RebuildFourDynamicMeshes)->Arg(0)->Arg(1)->ArgName("upload")->Unit(benchmark::kMicrosecond);

} // namespace

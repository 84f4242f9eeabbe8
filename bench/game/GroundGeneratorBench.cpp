// The playground's ground generator: one field re-stitched round a moving hole (what the playground
// does for each field every frame) and one step of the animated sea. No physics, no renderer.
#include <memory>
#include <string>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "engine/core/ObjectTemplate.h"
#include "engine/core/Paths.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/core/Mesh.h"
#include "game/flow/GameComponents.h"
#include "game/ground/GroundGenerator.h"

namespace
{

// The "hole" value is the same string as the object name Playground creates, so the two must be
// renamed together.
const char* GENERATOR = R"({
  "name": "Generator",
  "components": [{"type": "GroundGenerator", "holeMesh": "Ground/HoleMesh", "hole": "Bench Hole",
                  "seaSmooth": 0.22, "seaSmoothScale": 0.9, "seaAnimationSpeed": 0.35}],
  "children": [{"name": "First Ground", "components": [{"type": "MeshFilter"}]},
               {"name": "Second Ground", "components": [{"type": "MeshFilter"}]},
               {"name": "Connecting Path", "components": [{"type": "MeshFilter"}]},
               {"name": "Back Sea", "components": [{"type": "MeshFilter"}]}]
})";

struct Playground
{
    // Being a member, the world is constructed before the constructor body creates any objects.
    // The two raw pointers below are never deleted by this struct.
    engine::World world;
    engine::SceneObject* hole = nullptr;
    game::GroundGenerator* generator = nullptr;

    Playground()
    {
        engine::Paths::SetDataPath(std::string(SINKHAVEN_SOURCE_DIR) + "/data");
        // Each benchmark builds its own Playground, so resources cached by an earlier one in the
        // same process are dropped first.
        engine::Resources::ClearCache();
        // Registration comes before the template is used, because the JSON names its components by
        // type.
        game::RegisterGameComponents();
        hole = engine::SceneObject::Create("Bench Hole");
        const auto prefab = *engine::ObjectTemplate::FromJson(nlohmann::ordered_json::parse(GENERATOR), "bench").value;
        generator = prefab->Instantiate(nullptr)->GetComponent<game::GroundGenerator>();
        game::GroundGenerator::InitPlayground();
    }
};

void BM_FieldRegeneration(benchmark::State& state)
{
    Playground playground;
    engine::Mesh& field = *playground.generator->FirstGroundMesh();
    float z = 1.0f;
    for (auto _ : state)
    {
        // Sweeps the hole so each iteration stitches round a new position: 1.05, 1.10 and on until
        // z passes 8.5, then back to 1.0, about 150 iterations a sweep.
        z = z > 8.5f ? 1.0f : z + 0.05f;
        playground.hole->GetTransform().SetPosition(glm::vec3(2.0f, 0.0f, z));
        benchmark::DoNotOptimize(&playground.generator->GeneratePlaygroundPart(field, 0.0f, false));
    }
    state.counters["vertices"] = static_cast<double>(field.GetVertices().size());
}
BENCHMARK(BM_FieldRegeneration);

void BM_FieldRegenerationWithNormals(benchmark::State& state)
{
    Playground playground;
    engine::Mesh& field = *playground.generator->FirstGroundMesh();
    for (auto _ : state)
    {
        // Set inside the loop so every call starts with the flag true, whatever the previous call
        // left in it. The hole stays still here.
        playground.generator->needRecalculateNormals = true;
        benchmark::DoNotOptimize(&playground.generator->GeneratePlaygroundPart(field, 0.0f, false));
    }
}
BENCHMARK(BM_FieldRegenerationWithNormals);

void BM_SeaStep(benchmark::State& state)
{
    Playground playground;
    float offset = 0.0f;
    for (auto _ : state)
    {
        // One frame at 60 a second of the template's seaAnimationSpeed, 0.35: about 0.0058 per
        // iteration, so 60 iterations add 0.35. The offset never wraps.
        offset += 0.35f / 60.0f;
        playground.generator->GenerateBackSea(offset);
    }
    state.counters["vertices"] = static_cast<double>(playground.generator->BackSeaMesh()->GetVertices().size());
}
BENCHMARK(BM_SeaStep);

} // namespace

// One frame of play on the largest level, headless: the hole moving, every prop testing its reach and
// its height, the woken props under physics falling through the opening, and the ground's four pieces
// round the hole rebuilt with their colliders. No renderer.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "base/Log.h"
#include "base/Result.h"
#include "engine/core/Paths.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/core/WorldSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/records/LevelContext.h"
#include "game/flow/LevelBehavior.h"
#include "game/flow/LevelDatabase.h"
#include "game/ground/GroundBehavior.h"
#include "game/hole/PlayerBehavior.h"
#include "game/hole/PropBehavior.h"
#include "game/hole/PropFactory.h"

namespace
{

constexpr double FRAME = 1.0 / 60.0;
// Brackets the physics steps of a frame: the world runs systems' fixed steps in the order they were
// added, so one clock before the physics world and one after it measure the simulation alone.
template <bool IS_START> struct StepClock : engine::WorldSystem
{
    std::chrono::steady_clock::time_point* mark = nullptr;
    double* total = nullptr;
    void OnFixedStep(float /*step*/) override
    {
        const auto now = std::chrono::steady_clock::now();
        if (IS_START)
        {
            *mark = now;
        }
        else
        {
            *total += std::chrono::duration<double>(now - *mark).count();
        }
    }
};

// A middle hole-size stage: big enough to swallow most props it passes.
constexpr float HOLE_RADIUS = 2.3f;
// The level comes back every so many frames, so the hole always has props to eat.
constexpr int FRAMES_PER_ATTEMPT = 1800;

const game::LevelDatabase& Database()
{
    static const game::LevelDatabase database = []
    {
        engine::Paths::SetDataPath(std::string(SINKHAVEN_SOURCE_DIR) + "/data");
        const std::optional<std::string> text = engine::Resources::LoadText("Levels/LevelDatabase");
        base::Result<game::LevelDatabase> loaded = game::LevelDatabase::Load(
            text.value_or(""), "Levels/LevelDatabase",
            [](const std::string& path) { return engine::Resources::LoadText(path); });
        if (!loaded.Ok())
        {
            std::fprintf(stderr, "%s\n", loaded.error.c_str());
            std::abort();
        }
        return std::move(*loaded.value);
    }();
    return database;
}

const game::Level& LargestLevel()
{
    const game::LevelDatabase& database = Database();
    return *std::max_element(database.levels.begin(), database.levels.end(),
                             [](const game::Level& a, const game::Level& b)
                             { return a.props.size() < b.props.size(); });
}

// The largest level laid out in a world of its own, as the level runtime lays it out.
struct Scene
{
    engine::World world;
    engine::PhysicsWorld* physics = nullptr;
    engine::SceneObject* hole = nullptr;
    game::GroundBehavior* ground = nullptr;
    std::vector<game::PropBehavior*> props;
    game::LevelBounds bounds;
    int frame = 0;
    std::chrono::steady_clock::time_point physicsStart;
    double physicsSeconds = 0.0;

    Scene()
    {
        const game::Level& level = LargestLevel();
        auto before = std::make_unique<StepClock<true>>();
        before->mark = &physicsStart;
        world.AddSystem(std::move(before));
        physics = world.AddSystem(std::make_unique<engine::PhysicsWorld>(world));
        auto after = std::make_unique<StepClock<false>>();
        after->mark = &physicsStart;
        after->total = &physicsSeconds;
        world.AddSystem(std::move(after));
        bounds = level.Bounds();
        game::LevelContext::Edit().SetBounds(bounds);
        game::LevelContext::Edit().SetSpawnPosition(bounds.SpawnPosition(HOLE_RADIUS));
        hole = engine::SceneObject::Create("Hole");
        hole->AddComponent<game::PlayerBehavior>();
        hole->GetTransform().SetPosition(game::LevelContext::Get().SpawnPosition());
        game::PlayerBehavior::SetRadius(HOLE_RADIUS);
        for (const game::PropPlacement& placement : level.props)
        {
            props.push_back(game::PropFactory::Create(Database().GetProp(placement.propId), placement));
        }
        ground = engine::SceneObject::Create("Ground Behavior")->AddComponent<game::GroundBehavior>();
        ground->Init(game::LevelBehavior::HOLE_RESOLUTION, nullptr, nullptr, bounds);
        game::LevelContext::Edit().SetState(game::LevelState::Playing);
        world.Tick(FRAME);
    }

    ~Scene() { game::LevelContext::Edit().SetState(game::LevelState::Menu); }

    // Where the player steers: a slow figure over the whole level.
    glm::vec3 PathAt(int f) const
    {
        const float t = static_cast<float>(f) * static_cast<float>(FRAME);
        const glm::vec2 center = bounds.Center();
        const glm::vec2 half = bounds.Size() * 0.45f;
        return glm::vec3(center.x + half.x * std::sin(t * 0.5f), 0.0f,
                         center.y + half.y * std::sin(t * 0.31f));
    }

    // Every prop back in place, as a replay does it.
    void Respawn()
    {
        for (game::PropBehavior* prop : props)
        {
            prop->ResetPosition();
            prop->GetSceneObject().SetActive(true);
        }
    }

    // One frame of play; returns its seconds.
    double Frame()
    {
        if (frame % FRAMES_PER_ATTEMPT == 0)
        {
            Respawn();
        }
        hole->GetTransform().SetPosition(PathAt(frame));
        ++frame;
        const auto start = std::chrono::steady_clock::now();
        world.Tick(FRAME);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
};

void ReportPercentiles(benchmark::State& state, std::vector<double>& seconds)
{
    if (seconds.empty())
    {
        return;
    }
    std::sort(seconds.begin(), seconds.end());
    const auto at = [&](double q)
    { return seconds[static_cast<std::size_t>(q * static_cast<double>(seconds.size() - 1))]; };
    state.counters["median_ms"] = at(0.5) * 1e3;
    state.counters["p95_ms"] = at(0.95) * 1e3;
    state.counters["max_ms"] = seconds.back() * 1e3;
}

// The whole frame: logic of the hole and of every prop, the physics steps, the ground's rebuild.
void HoleFrameLargestLevel(benchmark::State& state)
{
    Scene scene;
    std::vector<double> seconds;
    seconds.reserve(1 << 16);
    std::size_t eaten = 0;
    double total = 0.0;
    scene.physicsSeconds = 0.0;
    for (auto _ : state)
    {
        const double elapsed = scene.Frame();
        state.SetIterationTime(elapsed);
        seconds.push_back(elapsed);
        total += elapsed;
    }
    state.counters["physics_share"] = total > 0.0 ? scene.physicsSeconds / total : 0.0;
    for (const game::PropBehavior* prop : scene.props)
    {
        eaten += prop->IsEaten() ? 1 : 0;
    }
    state.counters["props"] = static_cast<double>(scene.props.size());
    state.counters["eaten_now"] = static_cast<double>(eaten);
    state.counters["simulated"] = static_cast<double>(scene.physics->GetSimulatedObjectCount());
    ReportPercentiles(state, seconds);
}
BENCHMARK(HoleFrameLargestLevel)->UseManualTime()->Iterations(3600)->Unit(benchmark::kMicrosecond);

// The same frame with play inactive (menu): no prop tests, the ground still follows the hole.
void HoleFrameLargestLevelIdle(benchmark::State& state)
{
    Scene scene;
    game::LevelContext::Edit().SetState(game::LevelState::Menu);
    for (auto _ : state)
    {
        state.SetIterationTime(scene.Frame());
    }
}
BENCHMARK(HoleFrameLargestLevelIdle)->UseManualTime()->Iterations(1800)->Unit(benchmark::kMicrosecond);

// The ground's share: the four quadrant pieces rebuilt round the hole, meshes and colliders.
void HoleGroundRebuild(benchmark::State& state)
{
    Scene scene;
    int f = 0;
    for (auto _ : state)
    {
        scene.hole->GetTransform().SetPosition(scene.PathAt(f++));
        scene.ground->CalculateTopLeft();
        scene.ground->CalculateTopRight();
        scene.ground->CalculateBottomRight();
        scene.ground->CalculateBottomLeft();
    }
}
BENCHMARK(HoleGroundRebuild)->Unit(benchmark::kMicrosecond);

} // namespace

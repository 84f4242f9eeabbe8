// One frame of the finish of the largest level, headless: every one of its props was swallowed and the
// player holds the finish page, so a prop rises out of the hole every 0.03 s and flies in its arc into a
// cart, the customers follow their landings and their fill bars, and the page's progress bar moves.
// No renderer, no physics (the flying props are frozen).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "base/Result.h"
#include "engine/core/Paths.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/flow/LevelDatabase.h"
#include "game/hole/FinishBehavior.h"
#include "game/hole/PropBehavior.h"
#include "game/hole/PropFactory.h"

namespace
{

constexpr double FRAME = 1.0 / 60.0;

struct FinishScene
{
    engine::World world;
    game::LevelDatabase database;
    const game::Level* level = nullptr;
    std::vector<game::PropBehavior*> props;
    game::FinishBehavior* finish = nullptr;

    FinishScene()
    {
        engine::Paths::SetDataPath(std::string(SINKHAVEN_SOURCE_DIR) + "/data");
        auto read = [](const std::string& path) { return engine::Resources::LoadText(path); };
        base::Result<game::LevelDatabase> loaded =
            game::LevelDatabase::Load(read("Levels/LevelDatabase").value_or(""), "Levels/LevelDatabase", read);
        if (!loaded.Ok())
        {
            std::fprintf(stderr, "%s\n", loaded.error.c_str());
            std::abort();
        }
        database = std::move(*loaded.value);
        for (const game::Level& candidate : database.levels)
        {
            level = level == nullptr || candidate.props.size() > level->props.size() ? &candidate : level;
        }
        for (const game::PropPlacement& placement : level->props)
        {
            game::PropBehavior* prop = game::PropFactory::Create(database.GetProp(placement.propId), placement);
            prop->GetSceneObject().SetActive(false); // swallowed
            props.push_back(prop);
        }
        world.Tick(FRAME);
    }

    // A new finish of every prop, held from the start.
    void Begin()
    {
        if (finish != nullptr)
        {
            finish->HideAndDestroy();
        }
        finish = game::FinishBehavior::Create(level->finishTemplate, glm::vec3(0.0f, 0.0f, -25.0f));
        finish->Spawn(props, static_cast<int32_t>(props.size()));
        finish->StartFilling();
        world.Tick(FRAME);
    }

    double Frame()
    {
        if (finish == nullptr || finish->IsEmptied())
        {
            Begin();
        }
        const auto start = std::chrono::steady_clock::now();
        world.Tick(FRAME);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
};

void FinishFrameLargestLevel(benchmark::State& state)
{
    FinishScene scene;
    std::vector<double> seconds;
    seconds.reserve(1 << 16);
    for (auto _ : state)
    {
        const double elapsed = scene.Frame();
        state.SetIterationTime(elapsed);
        seconds.push_back(elapsed);
    }
    std::sort(seconds.begin(), seconds.end());
    if (!seconds.empty())
    {
        state.counters["median_ms"] = seconds[seconds.size() / 2] * 1e3;
        state.counters["p95_ms"] = seconds[seconds.size() * 95 / 100] * 1e3;
        state.counters["max_ms"] = seconds.back() * 1e3;
    }
    state.counters["props"] = static_cast<double>(scene.props.size());
}
BENCHMARK(FinishFrameLargestLevel)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3000);

} // namespace

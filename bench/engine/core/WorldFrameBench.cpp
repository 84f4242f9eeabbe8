#include <benchmark/benchmark.h>

#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace
{
// A typical light per-frame behaviour: drift a little and read the world position.
struct Drift : engine::Component
{
    glm::vec3 velocity{0.1f, 0.0f, 0.05f};
    glm::vec3 seen{0.0f};
    void OnUpdate() override
    {
        engine::Transform& t = GetTransform();
        t.SetLocalPosition(t.GetLocalPosition() + velocity * engine::Time::DeltaTime());
        seen = t.GetPosition();
    }
};

// 10,000 objects, each with one per-frame component, in chains of ten nested transforms.
void WorldFrame10k(benchmark::State& state)
{
    engine::World world;
    for (int chain = 0; chain < 1000; ++chain)
    {
        engine::SceneObject* parent = nullptr;
        for (int depth = 0; depth < 10; ++depth)
        {
            engine::SceneObject* object = world.CreateObject("o", parent);
            object->GetTransform().SetLocalPosition({1.0f, 0.0f, 0.5f});
            object->AddComponent<Drift>();
            parent = object;
        }
    }
    world.Tick(1.0 / 60.0);
    for (auto _ : state)
        world.Tick(1.0 / 60.0);
    state.counters["objects"] = static_cast<double>(world.GetObjectCount());
}
BENCHMARK(WorldFrame10k)->Unit(benchmark::kMillisecond);
} // namespace

namespace
{
// The frame's own cost: 10,000 components whose per-frame step does nothing.
struct Idle : engine::Component
{
    int calls = 0;
    void OnUpdate() override { ++calls; }
};

void WorldFrameIdle10k(benchmark::State& state)
{
    engine::World world;
    for (int i = 0; i < 10000; ++i)
        world.CreateObject("o")->AddComponent<Idle>();
    world.Tick(1.0 / 60.0);
    for (auto _ : state)
        world.Tick(1.0 / 60.0);
}
BENCHMARK(WorldFrameIdle10k)->Unit(benchmark::kMillisecond);
} // namespace

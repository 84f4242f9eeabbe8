// The automatic save's cost on the frame that runs it, with a save near the size cap: most of it an
// unknown record that is kept and written back untouched.
#include <unistd.h>

#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

#include "base/Files.h"
#include "base/Log.h"
#include "engine/core/Paths.h"
#include "gamekit/save/SaveController.h"
#include "gamekit/save/SimpleIntSave.h"

namespace
{
// A save folder holding a save of about `bytes`, loaded, with "Level Id" fetched.
class LargeSave
{
public:
    explicit LargeSave(std::size_t bytes)
    {
        folder = std::filesystem::temp_directory_path() / ("sinkhaven-bench-save-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        engine::Paths::SetPersistentDataPath(folder.string());
        base::Files::WriteAtomic((folder / "save.json").string(),
                                   R"({"version": 1, "saves": {"Level Id": {"value": 3}, "unknown": {"text": ")" +
                                       std::string(bytes, 'x') + "\"}}}");
        gamekit::SaveController::Release();
        gamekit::SaveController::Init(false);
        level = &gamekit::SaveController::GetSaveObject<gamekit::SimpleIntSave>("Level Id");
    }
    ~LargeSave()
    {
        gamekit::SaveController::Release();
        std::filesystem::remove_all(folder);
    }
    gamekit::SimpleIntSave* level = nullptr;

private:
    std::filesystem::path folder;
};

// The check of a frame on which nothing changed: what every automatic save costs almost always.
void BM_SaveCheckUnchanged(benchmark::State& state)
{
    base::Log::SetEnabled(false);
    LargeSave save(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(gamekit::SaveController::Save());
    base::Log::SetEnabled(true);
}
BENCHMARK(BM_SaveCheckUnchanged)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

// A changed record: the whole file is written (serialised, synced, renamed).
void BM_SaveWriteChanged(benchmark::State& state)
{
    base::Log::SetEnabled(false);
    LargeSave save(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state)
    {
        ++save.level->value;
        benchmark::DoNotOptimize(gamekit::SaveController::Save());
    }
    base::Log::SetEnabled(true);
}
BENCHMARK(BM_SaveWriteChanged)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond);
} // namespace

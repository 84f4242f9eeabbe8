// Writes through the cloud-archive mirror with archives on and no login (so nothing goes up): each
// storage write lands in the preferences, in the archive pool and in the pool's persisted copy; a
// record write of the save controller is mirrored as one store key.
#include <filesystem>
#include <string>

#include <unistd.h>

#include <benchmark/benchmark.h>

#include "engine/core/Paths.h"
#include "engine/core/Preferences.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/flow/SaveMirror.h"
#include "gamekit/save/SaveController.h"
#include "gamekit/save/SimpleIntSave.h"
#include "sdk/core/IArchivesManager.h"
#include "sdk/core/KV.h"
#include "sdk/core/KVSDKManager.h"
#include "sdk/core/StoragerManager.h"
#include "sdk/core/config/KVEditorConfig.h"
#include "sdk/online/ArchivesManager.h"
#include "sdk/platform/KVEditor.h"
#include "sdk/platform/PlatformComponents.h"

namespace
{

struct MirrorSetup
{
    engine::World world;
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("mirror-bench-" + std::to_string(::getpid()));

    MirrorSetup()
    {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        engine::Paths::SetPersistentDataPath(folder.string());
        engine::Preferences::Reload();
        KorvelSDK::RegisterPlatformComponents();
        KorvelSDK::KVEditorConfig::IsArchive = true;
        auto* editor = engine::SceneObject::Create("KorvelSDK")->AddComponent<KorvelSDK::KVEditor>();
        KorvelSDK::KVSDKManager::Instance().SetSDK(editor);
        KorvelSDK::ArchivesManager::Install();
        KorvelSDK::IArchivesManager::Instance().Init();
    }
    ~MirrorSetup()
    {
        game::SaveMirror::Shutdown();
        gamekit::SaveController::Release();
        KorvelSDK::KV::Shutdown();
        KorvelSDK::IArchivesManager::SetFactory(nullptr);
        KorvelSDK::KVEditorConfig::Reset();
        engine::Preferences::DeleteAll();
        std::filesystem::remove_all(folder);
    }
};

// 10,000 storage writes over 50 keys (the pool stays below its upload size), pool persisted each time.
void BM_StorageWritesThroughTheArchiveMirror(benchmark::State& state)
{
    MirrorSetup setup;
    KorvelSDK::StoragerManager& store = KorvelSDK::KV::Storager();
    for (auto _ : state)
    {
        for (int i = 0; i < 10000; ++i)
            store.SetInt("key" + std::to_string(i % 50), i);
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_StorageWritesThroughTheArchiveMirror)->Unit(benchmark::kMillisecond);

// One changed save record written to the save file and mirrored into the store.
void BM_SavedRecordMirrored(benchmark::State& state)
{
    MirrorSetup setup;
    gamekit::SaveController::Init(false);
    game::SaveMirror::Instance().Attach();
    auto& level = gamekit::SaveController::GetSaveObject<gamekit::SimpleIntSave>("Level Id");
    for (auto _ : state)
    {
        ++level.value;
        benchmark::DoNotOptimize(gamekit::SaveController::Save());
    }
}
BENCHMARK(BM_SavedRecordMirrored)->Unit(benchmark::kMicrosecond);

} // namespace

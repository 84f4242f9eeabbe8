// Feeds arbitrary bytes to the save and preference loaders as save.json and preferences.json: neither
// may crash, hang or overflow the stack, and whatever a loader accepted must survive its own round trip
// (saved, loaded again, read the same).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "base/Files.h"
#include "base/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Preferences.h"
#include "gamekit/save/SaveController.h"
#include "gamekit/save/SimpleIntSave.h"
#include "gamekit/save/SimpleStringSave.h"

namespace
{
namespace fs = std::filesystem;

// In memory where there is such a folder: every write is synced to its disk, and the loaders are the target.
fs::path Folder()
{
    std::error_code error;
    const fs::path base = fs::is_directory("/dev/shm", error) ? fs::path("/dev/shm") : fs::temp_directory_path();
    return base / ("sinkhaven-fuzz-saves-" + std::to_string(::getpid()));
}

// A fresh folder holding only the file under test (a damaged file is kept aside beside it).
void Reset(const std::string& name, std::string_view bytes)
{
    std::error_code error;
    fs::remove_all(Folder(), error);
    fs::create_directories(Folder(), error);
    if (!base::Files::WriteAtomic((Folder() / name).string(), bytes))
        __builtin_trap();
}

void FuzzSave(std::string_view bytes)
{
    Reset(gamekit::SaveController::FILE_NAME, bytes);
    gamekit::SaveController::Release();
    gamekit::SaveController::Init(false);
    const int level = gamekit::SaveController::GetSaveObject<gamekit::SimpleIntSave>("Level Id").value;
    const std::string skin = gamekit::SaveController::GetSaveObject<gamekit::SimpleStringSave>("Store Type: Skins").value;
    const bool other = gamekit::SaveController::HasSave("Store Product:hole_lava");
    if (!gamekit::SaveController::Save(true))
        __builtin_trap();
    gamekit::SaveController::Release();
    gamekit::SaveController::Init(false);
    if (gamekit::SaveController::GetSaveObject<gamekit::SimpleIntSave>("Level Id").value != level ||
        gamekit::SaveController::GetSaveObject<gamekit::SimpleStringSave>("Store Type: Skins").value != skin ||
        gamekit::SaveController::HasSave("Store Product:hole_lava") != other)
        __builtin_trap(); // what was read was not written back as it was
    gamekit::SaveController::Release();
}

void FuzzPreferences(std::string_view bytes)
{
    Reset("preferences.json", bytes);
    engine::Preferences::Reload();
    const int count = engine::Preferences::GetInt("kv_show_inters_times", -7);
    const float volume = engine::Preferences::GetFloat("volume", -7.0f);
    const std::string name = engine::Preferences::GetString("korvel_sdk_openid_uuid", "none");
    engine::Preferences::Save();
    engine::Preferences::Reload();
    if (engine::Preferences::GetInt("kv_show_inters_times", -7) != count ||
        engine::Preferences::GetString("korvel_sdk_openid_uuid", "none") != name ||
        !(engine::Preferences::GetFloat("volume", -7.0f) == volume || volume != volume))
        __builtin_trap();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    base::Log::SetEnabled(false);
    engine::Paths::SetPersistentDataPath(Folder().string());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    FuzzSave(bytes);
    FuzzPreferences(bytes);
    return 0;
}

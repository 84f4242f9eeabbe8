/*
 * Runs the first loader step on a second thread where the build has threads, and otherwise on the
 * caller's. Begin puts the work in `begun`, and Take joins the thread, hands over the loader and
 * its outcome, and empties `begun`.
 */
#include "game/flow/LevelDatabasePreload.h"

#include <optional>
#include <string>

#include "base/Files.h"
#include "base/Threads.h"
#include "engine/core/Resources.h"
#include "game/flow/LevelController.h"
#include "game/flow/LevelDatabaseLoader.h"

namespace game
{
namespace
{
std::unique_ptr<LevelDatabasePreload> begun;

// The level files as Resources::LoadText finds them, past its cache: the cache belongs to the main thread.
std::optional<std::string> ReadResource(const std::string& path)
{
    const std::optional<std::string> file = engine::Resources::FindFile(path, {".json", ".txt", ".csv", ".bytes", ""});
    return file ? base::Files::ReadText(*file) : std::nullopt;
}
} // namespace

void LevelDatabasePreload::Begin(std::size_t placementBudget)
{
    // Joins and drops an earlier preload, so at most one is held.
    Shutdown();
    std::optional<std::string> text = ReadResource(LevelController::DATABASE_RESOURCE);
    if (!text)
        return;
    begun = std::make_unique<LevelDatabasePreload>(
        std::make_unique<LevelDatabaseLoader>(std::move(*text), LevelController::DATABASE_RESOURCE, ReadResource),
        placementBudget);
}

std::unique_ptr<LevelDatabaseLoader> LevelDatabasePreload::Take(bool& finished)
{
    finished = false;
    if (!begun)
        return nullptr;
    // The thread writes stepFinished and works on the loader, so neither may be touched before the
    // join.
    if (begun->thread.joinable())
        begun->thread.join();
    finished = begun->stepFinished;
    std::unique_ptr<LevelDatabaseLoader> taken = std::move(begun->loader);
    begun.reset();
    return taken;
}

void LevelDatabasePreload::Shutdown() { begun.reset(); }

LevelDatabasePreload::LevelDatabasePreload(std::unique_ptr<LevelDatabaseLoader> reader, std::size_t placementBudget)
    : loader(std::move(reader))
{
    // The lambda captures `this`, so the object must stay where it is while the thread runs.
    if constexpr (!base::HAS_THREADS)
        stepFinished = loader->Step(placementBudget);
    else
        thread = std::thread([this, placementBudget] { stepFinished = loader->Step(placementBudget); });
}

LevelDatabasePreload::~LevelDatabasePreload()
{
    // Destroying a joinable std::thread terminates the program, and the thread still uses the
    // members.
    if (thread.joinable())
        thread.join();
}

} // namespace game

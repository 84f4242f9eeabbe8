#pragma once

#include <cstddef>
#include <memory>
#include <thread>

namespace game
{

class LevelDatabaseLoader;

/// The level database's first part (for the shipped game, all of it) read on a thread of its own while
/// the session builds its scene, so that the first frame takes it instead of parsing the level files.
/// The frame that asks for it waits for it whatever the thread's speed, and later parts are read by
/// later frames exactly as before: a seeded run replays frame for frame, and a damaged file is refused
/// at the same frame with the same words. A build without threads reads the step on the calling thread.
class LevelDatabasePreload
{
public:
    /// Starts reading the database of the current data folder: one loader step of `placementBudget`.
    /// Nothing when there is no database (the level controller says so when it looks).
    static void Begin(std::size_t placementBudget);
    /// Waits for the step begun; the loader after it (null when none was begun) and whether the step
    /// finished the database.
    static std::unique_ptr<LevelDatabaseLoader> Take(bool& finished);
    /// Waits for and drops a step nobody took (GameServices::Shutdown).
    static void Shutdown();

    LevelDatabasePreload(std::unique_ptr<LevelDatabaseLoader> reader, std::size_t placementBudget);
    ~LevelDatabasePreload();
    LevelDatabasePreload(const LevelDatabasePreload&) = delete;
    LevelDatabasePreload& operator=(const LevelDatabasePreload&) = delete;

private:
    std::unique_ptr<LevelDatabaseLoader> loader;
    bool stepFinished = false;
    std::thread thread;
};

} // namespace game

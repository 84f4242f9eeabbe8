#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Device.h"
#include "game/session/GameSession.h"
#include "tests/game/TestFolder.h"

namespace game::testing
{
namespace
{
// One autoplayed run from a fresh install: every event as a line of JSON.
std::vector<std::string> PlayFreshInstall(double seconds, std::uint64_t seed)
{
    const std::string saveDir = TestFolder::Fresh("game-session-replay");
    engine::Device::SetScreenSize(720, 1280);
    std::vector<std::string> lines;
    {
        GameSession::Options options;
        options.dataDir = std::string(SINKHAVEN_SOURCE_DIR) + "/data";
        options.saveDir = saveDir;
        options.seed = seed;
        options.keepEvents = true;
        options.autoplay = true;
        GameSession session(options);
        std::string error;
        EXPECT_TRUE(session.Start(error)) << error;
        session.RunFor(seconds);
        for (const auto& entry : session.GetEventLog()->Entries())
            lines.push_back(entry.dump());
    }
    TestFolder::Remove(saveDir);
    return lines;
}

TEST(GameSession, TwoSessionsInOneProcessGiveTheSameEvents)
{
    // Long enough for a level to be cleared, its reward claimed and the next one played.
    constexpr double SECONDS = 40.0;
    const std::vector<std::string> first = PlayFreshInstall(SECONDS, 7);
    const std::vector<std::string> second = PlayFreshInstall(SECONDS, 7);
    ASSERT_GT(first.size(), 20u);
    const std::size_t common = std::min(first.size(), second.size());
    for (std::size_t i = 0; i < common; ++i)
        ASSERT_EQ(first[i], second[i]) << "event " << i << " differs";
    EXPECT_EQ(first.size(), second.size());
}
} // namespace
} // namespace game::testing

// The game's curve as a new player meets it: the autoplayer, its steering as it is, buying the upgrades
// its money covers and watching no video (no revive, no ×3), plays from a fresh install through every
// shipped level. It must reach level 10 within 15 minutes of play and level 30 within 90, and win every
// level within three tries at the upgrades it can pay for. With SINKHAVEN_ECONOMY_CSV set, the figures of every level it won are
// written there (tools/economy.py turns them into the table and plot of docs/data-formats.md).
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Event.h"
#include "gamekit/ui/LoadingScreen.h"
#include "game/flow/GameController.h"
#include "game/records/GameEvents.h"
#include "game/flow/LevelController.h"
#include "tests/game/SessionFixture.h"

namespace game
{
namespace
{

constexpr double MINUTE = 60.0;
// The levels the curve is checked up to, and the play time each mark allows.
constexpr int TENTH_LEVEL = 9;
constexpr int THIRTIETH_LEVEL = 29;
constexpr double TENTH_LEVEL_BY = 15.0 * MINUTE;
constexpr double THIRTIETH_LEVEL_BY = 90.0 * MINUTE;
constexpr int MOST_TRIES = 3;
// Play time the whole run may take at most: far more than the curve needs, a bound on a stuck run.
constexpr double WHOLE_RUN_BY = 5.0 * 60.0 * MINUTE;

// What the player went through on one level.
struct LevelRecord
{
    int tries = 0;
    double startedAt = -1.0;
    double wonAt = -1.0;
    int moneyEarned = 0;
};

class AveragePlayerTest : public testing::SessionFixture
{
};

TEST_F(AveragePlayerTest, ANewPlayerWhoWatchesNoVideoReachesLevelTenInFifteenMinutesAndThirtyInNinety)
{
    StartSession(true);
    ASSERT_NE(session->GetAutoPlayer(), nullptr);
    session->GetAutoPlayer()->SetPolicy({false});

    double now = 0.0;
    std::map<int, LevelRecord> levels;
    engine::Subscription events(GameEvents::OnEvent(), [&](const std::string& type, const GameEvents::Fields& fields) {
        if (type == "claimed" && fields.value("currency", "") == "Money")
        {
            levels[LevelController::instance != nullptr ? GameController::LevelId() : -1].moneyEarned +=
                fields.value("amount", 0);
            return;
        }
        if (!fields.contains("level"))
            return;
        LevelRecord& record = levels[fields["level"].get<int>()];
        if (type == "play_started")
        {
            ++record.tries;
            if (record.startedAt < 0.0)
                record.startedAt = now;
        }
        else if (type == "won")
            record.wonAt = now;
    });

    // The levels are read behind the loading screen; that is play time too.
    while (gamekit::LoadingScreen::IsShown() && now < MINUTE)
    {
        session->Frame(FRAME);
        now += FRAME;
    }
    const int shipped = static_cast<int>(LevelController::Database().levels.size());
    ASSERT_GE(shipped, THIRTIETH_LEVEL);
    while (now < WHOLE_RUN_BY && levels[shipped - 1].wonAt < 0.0)
    {
        session->Frame(FRAME);
        now += FRAME;
        // A level that takes more tries than allowed fails the curve; no need to watch it further.
        if (LevelController::instance != nullptr && levels[GameController::LevelId()].tries > MOST_TRIES + 1)
            break;
    }

    if (const char* path = std::getenv("SINKHAVEN_ECONOMY_CSV"))
    {
        std::ofstream csv(path);
        csv << "level,tries,started,won,money\n";
        for (const auto& [level, record] : levels)
            if (level >= 0 && record.wonAt >= 0.0)
                csv << level + 1 << ',' << record.tries << ',' << record.startedAt << ',' << record.wonAt << ','
                    << record.moneyEarned << '\n';
    }

    for (const auto& [level, record] : levels)
    {
        if (level < 0 || record.tries == 0)
            continue;
        EXPECT_LE(record.tries, MOST_TRIES) << "level " << level + 1 << " took " << record.tries << " tries";
    }
    EXPECT_GE(levels[shipped - 1].wonAt, 0.0) << "the last level was never won";
    ASSERT_GE(levels[TENTH_LEVEL - 1].wonAt, 0.0) << "level 10 was never reached";
    EXPECT_LE(levels[TENTH_LEVEL - 1].wonAt, TENTH_LEVEL_BY)
        << "level 10 was reached after " << levels[TENTH_LEVEL - 1].wonAt / MINUTE << " minutes";
    ASSERT_GE(levels[THIRTIETH_LEVEL - 1].wonAt, 0.0) << "level 30 was never reached";
    EXPECT_LE(levels[THIRTIETH_LEVEL - 1].wonAt, THIRTIETH_LEVEL_BY)
        << "level 30 was reached after " << levels[THIRTIETH_LEVEL - 1].wonAt / MINUTE << " minutes";
}

} // namespace
} // namespace game

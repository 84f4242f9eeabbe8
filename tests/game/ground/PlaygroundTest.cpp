/*
 * Covers the playground scene from its movement rules up to a complete run. ClampMove and Waypoint
 * are called directly with plain coordinates, so they need no session. The session tests start a
 * GameSession in the playground scene through a shared helper, run frames, and then read the state
 * through Playground::instance and GroundGenerator::instance. One run is played by the autoplayer
 * until the props are gone, the other gets no input.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Mesh.h"
#include "game/flow/GameScene.h"
#include "game/ground/GroundGenerator.h"
#include "game/ground/Playground.h"
#include "game/ground/PlaygroundPilot.h"
#include "tests/game/SessionFixture.h"

namespace game
{
namespace
{

TEST(PlaygroundMoveTest, TheHoleKeepsToTheFieldsAndThePathsLine)
{
    struct Case
    {
        glm::vec2 from, to, expected;
        const char* what;
    };
    // Half the side of the hole's square. The limits below are for its centre: the first field
    // allows x from 0.5 to 5 and z from 0.5 to 9, so its sides lie at 0, 5.5 and 9.5.
    const float h = 0.5f;
    for (const Case& c : {
             Case{{2.0f, 4.0f}, {2.1f, 4.1f}, {2.1f, 4.1f}, "free on a field"},
             Case{{0.6f, 4.0f}, {0.2f, 4.0f}, {0.5f, 4.0f}, "the square stays inside the field's side"},
             Case{{5.0f, 4.0f}, {5.4f, 4.0f}, {5.0f, 4.0f}, "and the other side"},
             Case{{1.0f, 8.9f}, {1.0f, 9.2f}, {1.0f, 9.0f}, "beside the path the field ends"},
             Case{{2.6f, 8.9f}, {2.6f, 9.2f}, {2.75f, 9.2f}, "near the line: taken onto the path"},
             Case{{2.75f, 12.0f}, {3.5f, 12.3f}, {2.75f, 12.3f}, "on the path only along it"},
             Case{{4.0f, 16.1f}, {4.0f, 15.8f}, {4.0f, 16.0f}, "the second field's near end"},
             Case{{2.75f, 24.4f}, {2.75f, 24.8f}, {2.75f, 24.5f}, "the far end"},
             Case{{2.75f, 0.6f}, {2.75f, 0.2f}, {2.75f, 0.5f}, "the near end"},
         })
    {
        // The result depends on how near the path's line, x = 2.75, the hole is when it leaves the
        // field: from 2.6 it is drawn onto the line, from 1.0 it is stopped at z = 9.
        const glm::vec2 got = Playground::ClampMove(c.from, c.to, h);
        EXPECT_NEAR(got.x, c.expected.x, 1e-5f) << c.what;
        EXPECT_NEAR(got.y, c.expected.y, 1e-5f) << c.what;
    }
}

TEST(PlaygroundPilotTest, HeadsForThePathWhenThePropIsOnTheOtherField)
{
    EXPECT_EQ(PlaygroundPilot::Waypoint({1.0f, 3.0f}, {4.0f, 5.0f}), glm::vec2(4.0f, 5.0f));
    // Off the line, the pilot first goes to the path's mouth, 0.3 short of the field's limit at 9.
    // Once on the line it aims far past the end, at 100 or 0, and so keeps going straight along
    // the path.
    EXPECT_EQ(PlaygroundPilot::Waypoint({1.0f, 3.0f}, {4.0f, 20.0f}), glm::vec2(2.75f, 8.7f));
    EXPECT_EQ(PlaygroundPilot::Waypoint({2.75f, 8.0f}, {4.0f, 20.0f}), glm::vec2(2.75f, 100.0f));
    EXPECT_EQ(PlaygroundPilot::Waypoint({2.75f, 12.0f}, {1.0f, 3.0f}), glm::vec2(2.75f, 0.0f));
    // The same rule from the other side: 16.3 is 0.3 inside the second field's near limit of 16.
    EXPECT_EQ(PlaygroundPilot::Waypoint({4.0f, 20.0f}, {1.0f, 3.0f}), glm::vec2(2.75f, 16.3f));
}

class PlaygroundSessionTest : public testing::SessionFixture
{
protected:
    // Returns void because ASSERT_TRUE needs that. A failed start leaves only this helper, not the
    // calling test, so the tests check the instance before they use it.
    void StartPlayground(bool autoplay)
    {
        GameSession::Options options;
        options.dataDir = std::string(SINKHAVEN_SOURCE_DIR) + "/data";
        options.saveDir = saveDir;
        options.autoplay = autoplay;
        options.scene = GameScene::PLAYGROUND;
        session = std::make_unique<GameSession>(options);
        const base::Result<> started = session->Start();
        ASSERT_TRUE(started.Ok()) << started.error;
    }
};

TEST_F(PlaygroundSessionTest, ThePilotCrossesBothFieldsAndSwallowsEveryProp)
{
    StartPlayground(true);
    RunFrames(2);
    ASSERT_NE(Playground::instance, nullptr);
    ASSERT_NE(GroundGenerator::instance, nullptr);
    Playground& playground = *Playground::instance;
    EXPECT_EQ(playground.PropCount(), 24);
    EXPECT_NEAR(playground.HolePosition().z, 0.6f, 0.2f) << "the hole starts at the first field's near end";

    // A copy, so that the comparison after the run is made with the vertices as they are now.
    const std::vector<glm::vec3> sea = GroundGenerator::instance->BackSeaMesh()->GetVertices();
    float farthest = 0.0f;
    // Ends early once everything is swallowed; the limit of 120 rounds turns a stuck pilot into a
    // failed count instead of an endless test.
    for (int second = 0; second < 120 && playground.SwallowedCount() < playground.PropCount(); ++second)
    {
        RunFrames(60);
        farthest = std::max(farthest, playground.HolePosition().z);
        if (second == 20)
        {
            EXPECT_GT(playground.SwallowedCount(), 0);
        }
    }
    EXPECT_EQ(playground.SwallowedCount(), playground.PropCount());
    EXPECT_GT(farthest, GroundGenerator::SECOND_FIELD_Z) << "the hole reached the second field";
    EXPECT_NE(GroundGenerator::instance->BackSeaMesh()->GetVertices(), sea) << "the sea moves";
    // The first field is closed once the hole has left it.
    const std::vector<glm::vec3>& first = GroundGenerator::instance->FirstGroundMesh()->GetVertices();
    // The field's far edge, half a unit beyond the last centre position the clamp test allows
    // there.
    EXPECT_FLOAT_EQ(first[1].z, 9.5f);
    EXPECT_FLOAT_EQ(first[2].z, 9.5f);
}

TEST_F(PlaygroundSessionTest, WithoutInputNothingFalls)
{
    StartPlayground(false);
    // Long enough for a prop that is not resting properly to drop; the height check below would
    // catch one sinking through the ground.
    RunFrames(300);
    ASSERT_NE(Playground::instance, nullptr);
    EXPECT_EQ(Playground::instance->SwallowedCount(), 0);
    EXPECT_EQ(Playground::instance->RemainingProps().size(), 24u);
    for (const glm::vec3& prop : Playground::instance->RemainingProps())
        EXPECT_GT(prop.y, 0.0f);
}

} // namespace
} // namespace game

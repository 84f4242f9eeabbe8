#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Bounds.h"
#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"
#include "tests/game/GameTestData.h"
#include "tests/game/hole/HoleFixture.h"

namespace game
{
namespace
{

/// Every prop of the shipped catalogue falling into the hole on real physics: what it looks like on the
/// way down and whether the rim lets it through.
class PropSwallowTest : public testing::HoleFixture
{
protected:
    void SetUp() override
    {
        HoleFixture::SetUp();
        EnablePhysics();
        BuildGround();
        database = test::ShippedLevels();
        ASSERT_FALSE(database.props.empty());
    }

    /// A prop of `record` on the ground at `offset` from the hole's centre, turned `yaw` degrees.
    PropBehavior* Drop(const Prop& record, const glm::vec2& offset, float yaw, std::vector<PropBehavior*>& eaten)
    {
        const glm::vec3 position(offset.x, 0.0f, offset.y);
        PropBehavior* prop = PropFactory::Create(record, PropPlacement(0, position, glm::vec3(0.0f, yaw, 0.0f)));
        prop->SetOnEatenCallback([&eaten](PropBehavior& which) { eaten.push_back(&which); });
        return prop;
    }

    /// Runs frames until the prop is swallowed or `seconds` have passed; the game seconds it took, or a
    /// negative number when it was not swallowed.
    double SwallowTime(const std::vector<PropBehavior*>& eaten, double seconds)
    {
        for (int frame = 1; frame <= static_cast<int>(seconds / FRAME + 0.5); ++frame)
        {
            RunFrames(1);
            if (!eaten.empty())
            {
                return frame * FRAME;
            }
        }
        return -1.0;
    }

    void Remove(PropBehavior* prop)
    {
        engine::SceneObject::Destroy(&prop->GetSceneObject());
        RunFrames(1);
    }

    /// How far past the wall's flat sides (20 of them) the prop's drawn box reaches, in world units; 0 or
    /// less when it lies wholly inside.
    static float PastTheWall(const PropBehavior& prop)
    {
        const engine::Bounds bounds = prop.meshRenderer->GetWorldBounds();
        const glm::vec3 hole = PlayerBehavior::Position();
        const float wall = PlayerBehavior::radius * std::cos(glm::pi<float>() / 20.0f);
        float farthest = 0.0f;
        for (const float sx : {-1.0f, 1.0f})
        {
            for (const float sz : {-1.0f, 1.0f})
            {
                const glm::vec2 corner(bounds.center.x + sx * bounds.extents.x - hole.x,
                                       bounds.center.z + sz * bounds.extents.z - hole.z);
                farthest = std::max(farthest, glm::length(corner));
            }
        }
        return farthest - wall;
    }

    LevelDatabase database;
};

// From the swallow until it hides, nothing of a prop is drawn outside the inner wall, even while the hole
// slides on: the far wall would otherwise cut it frame by frame.
TEST_F(PropSwallowTest, ASwallowedPropIsDrawnInsideTheWallUntilItHides)
{
    for (const Prop& record : database.props)
    {
        const float required = record.propTemplate.RequiredHoleRadius();
        for (const float scale : {1.1f, 1.5f, 2.5f})
        {
            const float radius = std::min(required * scale, 9.0f);
            SCOPED_TRACE(record.name + " at radius " + std::to_string(radius));
            PlayerBehavior::SetRadius(radius);
            PlaceHole(glm::vec3(0.0f));
            std::vector<PropBehavior*> eaten;
            PropBehavior* prop = Drop(record, glm::vec2(0.2f * radius, 0.0f), 30.0f, eaten);
            ASSERT_GT(SwallowTime(eaten, 4.0), 0.0) << "never swallowed";
            float worst = PastTheWall(*prop);
            for (int frame = 0; prop->GetSceneObject().IsActiveSelf(); ++frame)
            {
                ASSERT_LT(frame, 120);
                PlaceHole(PlayerBehavior::Position() + glm::vec3(6.0f * FRAME, 0.0f, 0.0f));
                RunFrames(1);
                if (prop->GetSceneObject().IsActiveSelf())
                {
                    worst = std::max(worst, PastTheWall(*prop));
                }
            }
            EXPECT_LE(worst, 0.0f);
            EXPECT_EQ(prop->GetTransform().GetLocalScale(), glm::vec3(1.0f)) << "the shrink outlived the swallow";
            Remove(prop);
        }
    }
}

// A prop whose footprint fits the opening, lying across the rim with its middle over the opening, drops in
// at once instead of hanging tipped on the rim; one that does not fit lies across the opening for good.
TEST_F(PropSwallowTest, APropThatFitsDropsFromTheRimAndOneThatDoesNotStays)
{
    for (const Prop& record : database.props)
    {
        const float required = record.propTemplate.RequiredHoleRadius();
        const glm::vec3 size = record.propTemplate.ColliderBounds().Size();
        const float half = 0.5f * std::sqrt(size.x * size.x + size.z * size.z);
        for (const float yaw : {0.0f, 30.0f, 45.0f, 80.0f})
        {
            for (const float angle : {0.0f, 135.0f, 250.0f})
            {
                for (const float overhang : {0.1f, 0.18f, 0.25f})
                {
                    const float radius = required * 1.02f;
                    const float distance = overhang * half;
                    SCOPED_TRACE(record.name + " yaw " + std::to_string(yaw) + " at " + std::to_string(angle) +
                                 " degrees, " + std::to_string(distance) + " off the axis");
                    PlayerBehavior::SetRadius(radius);
                    PlaceHole(glm::vec3(0.0f));
                    const float turn = glm::radians(angle);
                    std::vector<PropBehavior*> eaten;
                    PropBehavior* prop =
                        Drop(record, distance * glm::vec2(std::cos(turn), std::sin(turn)), yaw, eaten);
                    const double took = SwallowTime(eaten, 2.0);
                    EXPECT_GT(took, 0.0) << "hangs on the rim";
                    EXPECT_LE(took, 0.5);
                    Remove(prop);
                }
            }
        }
        // Well narrower than its narrowest part, the opening cannot take the prop however it turns.
        float narrowest = std::min({size.x, size.y, size.z});
        for (const PropCollider& collider : record.propTemplate.colliders)
        {
            const glm::vec3 part = collider.LocalBounds().Size();
            narrowest = std::min({narrowest, part.x, part.y, part.z});
        }
        const float narrow = 0.25f * narrowest;
        SCOPED_TRACE(record.name + " over a hole of radius " + std::to_string(narrow));
        PlayerBehavior::SetRadius(narrow);
        std::vector<PropBehavior*> eaten;
        PropBehavior* prop = Drop(record, glm::vec2(0.0f), 20.0f, eaten);
        EXPECT_LT(SwallowTime(eaten, 3.0), 0.0) << "swallowed though it does not fit";
        Remove(prop);
    }
}

} // namespace
} // namespace game

/*
 * Runs PoolManager and its pools against small pools whose factory counts the objects it builds.
 * That count, read next to the pool's free count and size, tells a reused object from a new one.
 * Each test registers its pool under a name in PoolManager, and all pools are destroyed again
 * before the fixture goes down.
 */
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "base/Log.h"
#include "engine/core/SceneObject.h"
#include "gamekit/pool/PoolManager.h"
#include "tests/gamekit/GamekitFixture.h"

namespace gamekit
{
namespace
{

class PoolTest : public testing::GamekitFixture
{
protected:
    void TearDown() override
    {
        // PoolManager is reached through static calls, and each pool's factory holds this
        // fixture's pointer. A pool left alive would call into a dead fixture when it next grew.
        PoolManager::DestroyAllPools();
        GamekitFixture::TearDown();
    }

    Pool* MakePool(const std::string& name, int size, bool grow)
    {
        Pool::Settings settings;
        settings.name = name;
        settings.size = size;
        settings.autoSizeIncrement = grow;
        settings.factory = [this](engine::SceneObject* parent)
        {
            ++made;
            return engine::SceneObject::Create("Tile", parent);
        };
        return PoolManager::AddPool(std::move(settings));
    }
    int made = 0;
};

TEST_F(PoolTest, ReturnedObjectsAreReusedBeforeNewOnesAreMade)
{
    // The pool is filled at once: size 3 means three factory calls before the first object is
    // asked for.
    Pool* pool = MakePool("StoreItem", 3, true);
    EXPECT_EQ(made, 3);
    EXPECT_EQ(pool->GetFreeCount(), 3);

    std::set<engine::SceneObject*> first;
    for (int i = 0; i < 3; ++i)
    {
        engine::SceneObject* tile = pool->GetPooledObject();
        ASSERT_NE(tile, nullptr);
        EXPECT_TRUE(tile->IsActiveSelf());
        first.insert(tile);
    }
    EXPECT_EQ(first.size(), 3u);
    EXPECT_EQ(made, 3);

    pool->ReturnToPoolEverything();
    EXPECT_EQ(pool->GetFreeCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(first.count(pool->GetPooledObject())); // the same objects come back
    EXPECT_EQ(made, 3);

    engine::SceneObject* fourth = pool->GetPooledObject(); // all taken: the pool grows
    EXPECT_FALSE(first.count(fourth));
    EXPECT_EQ(made, 4);
    EXPECT_EQ(pool->GetSize(), 4);
}

TEST_F(PoolTest, AFixedPoolRefusesWhenEmpty)
{
    Pool* pool = MakePool("Fixed", 1, false);
    ASSERT_NE(pool->GetPooledObject(), nullptr);
    // Capturing starts after the first take, so the message must come from the refused second one.
    base::LogCapture log;
    EXPECT_EQ(pool->GetPooledObject(), nullptr);
    EXPECT_TRUE(log.Contains("may not grow"));
}

TEST_F(PoolTest, ObjectsDestroyedElsewhereLeaveThePool)
{
    Pool* pool = MakePool("FloatingCloud_Gems", 2, true);
    engine::SceneObject* target = engine::SceneObject::Create("Target");
    engine::SceneObject* icon = pool->GetPooledObject();
    icon->GetTransform().SetParent(&target->GetTransform());
    engine::SceneObject::Destroy(target); // takes the icon with it
    RunFrames(1);
    // Of the two tiles made, one died with its new parent. The other is handed out first below,
    // and the second request has to grow the pool, which brings the count to 3.
    EXPECT_EQ(pool->GetSize(), 1);
    pool->ReturnToPoolEverything(true);
    EXPECT_NE(pool->GetPooledObject(), nullptr);
    EXPECT_NE(pool->GetPooledObject(), nullptr);
    EXPECT_EQ(made, 3);
}

TEST_F(PoolTest, PoolsAreFoundByName)
{
    Pool* pool = MakePool("StoreItem", 1, true);
    EXPECT_EQ(PoolManager::GetPoolByName("StoreItem"), pool);
    base::LogCapture log;
    EXPECT_EQ(MakePool("StoreItem", 5, true), pool);
    EXPECT_TRUE(log.Contains("already exists"));
    EXPECT_EQ(PoolManager::GetPoolByName("Missing"), nullptr);
    PoolManager::DestroyPool("StoreItem");
    EXPECT_FALSE(PoolManager::HasPool("StoreItem"));
}

} // namespace
} // namespace gamekit

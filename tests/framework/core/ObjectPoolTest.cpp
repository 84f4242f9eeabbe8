/*
 * Exercises named object pools through the shared pool manager, inside a world built afresh for
 * each test. Each test creates a pool from a name, a template and a cache limit, acquires and
 * releases scene objects, then checks which copies are parked, handed out again or asked to be
 * destroyed. The manager is a singleton that outlives a single test, so the fixture drops its
 * pools after each one.
 */
#include "framework/core/pool/ObjectPool.h"

#include <gtest/gtest.h>

#include "engine/core/ObjectTemplate.h"
#include "engine/core/World.h"
#include "framework/core/pool/ObjectPoolManager.h"

using KorvelFramework::ObjectPool;
using KorvelFramework::ObjectPoolManager;

namespace
{
// A fresh world per test; the pool manager notices that its old host is gone and makes a new one.
class ObjectPoolTest : public ::testing::Test
{
protected:
    std::shared_ptr<const engine::ObjectTemplate> Template(const std::string& name)
    {
        auto made = engine::ObjectTemplate::FromJson(nlohmann::ordered_json{{"name", name}}, name);
        // A non-fatal check, because the ASSERT macros need a void function. A failed parse is
        // reported here and the caller then gets null.
        EXPECT_TRUE(made.Ok()) << made.error;
        return made ? *made.value : nullptr;
    }
    // Runs before the fixture's members are destroyed, so the pools go while their world still
    // exists.
    void TearDown() override { pools.DestroyAllPool(); }

    engine::World world;
    ObjectPoolManager& pools = ObjectPoolManager::Instance();
};
} // namespace

TEST_F(ObjectPoolTest, KeepsAtMostMaxCacheSizeAndReusesNewestFirst)
{
    ObjectPool* pool = pools.CreatePool("coins", Template("Coin"), 2);
    ASSERT_NE(pool, nullptr);
    engine::SceneObject* a = pool->Acquire();
    engine::SceneObject* b = pool->Acquire();
    engine::SceneObject* c = pool->Acquire();
    EXPECT_NE(a, b);
    EXPECT_NE(b, c);

    // With a limit of 2, a and b fill the cache; c comes third and is asked to be destroyed
    // instead of parked.
    pool->Release(a);
    pool->Release(b);
    pool->Release(c);
    EXPECT_EQ(pool->CachedCount(), 2);
    EXPECT_TRUE(c->IsDestroyRequested());
    EXPECT_FALSE(a->IsDestroyRequested());

    // Last in, first out: b was parked after a, so it returns first. The third Acquire finds the
    // cache empty and has to make a copy.
    EXPECT_EQ(pool->Acquire(), b);
    EXPECT_EQ(pool->Acquire(), a);
    engine::SceneObject* fresh = pool->Acquire();
    EXPECT_NE(fresh, a);
    EXPECT_NE(fresh, b);
    EXPECT_EQ(fresh->GetName(), "Coin");
}

TEST_F(ObjectPoolTest, DoubleReleaseNeverHandsACopyOutTwice)
{
    ObjectPool* pool = pools.CreatePool("gems", Template("Gem"), 5);
    engine::SceneObject* gem = pool->Acquire();
    pool->Release(gem);
    // Neither the repeated release nor the null one may change the count. If gem were parked
    // twice, both Acquire calls below would return it and two users would share one object.
    pool->Release(gem);
    pool->Release(nullptr);
    EXPECT_EQ(pool->CachedCount(), 1);
    engine::SceneObject* first = pool->Acquire();
    engine::SceneObject* second = pool->Acquire();
    EXPECT_EQ(first, gem);
    EXPECT_NE(second, gem);
}

TEST_F(ObjectPoolTest, ParkedCopiesAreHiddenAndAcquiredOnesShowUnderTheirParent)
{
    engine::SceneObject* shelf = engine::SceneObject::Create("Shelf");
    ObjectPool* pool = pools.CreatePool("props", Template("Crate"), shelf, false, 3);
    ASSERT_NE(pools.GetHost(), nullptr);
    EXPECT_TRUE(pools.GetHost()->IsKeptAcrossScenes());
    EXPECT_FALSE(pools.GetHost()->IsActiveSelf());
    ASSERT_NE(pool->GetTemplateObject(), nullptr);
    EXPECT_FALSE(pool->GetTemplateObject()->IsActiveInHierarchy());

    engine::SceneObject* crate = pool->Acquire();
    EXPECT_EQ(crate->GetParent(), shelf);
    EXPECT_TRUE(crate->IsActiveInHierarchy());
    pool->Release(crate);
    EXPECT_FALSE(crate->IsActiveInHierarchy());
    EXPECT_EQ(crate->GetParent(), &pool->GetSceneObject());

    engine::SceneObject* other = engine::SceneObject::Create("Other");
    // A parent passed to Acquire wins over the pool's default, here shelf.
    EXPECT_EQ(pool->Acquire(other, true)->GetParent(), other);
}

TEST_F(ObjectPoolTest, SecondCreateWithOneNameReturnsTheFirstPool)
{
    engine::SceneObject* parent = engine::SceneObject::Create("Parent");
    ObjectPool* first = pools.CreatePool("fx", Template("Spark"), 1);
    // The name is already taken, so the Smoke template and the limit of 9 are dropped; only the
    // parent takes effect.
    ObjectPool* second = pools.CreatePool("fx", Template("Smoke"), parent, true, 9);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->GetMaxCacheSize(), 1);
    engine::SceneObject* copy = first->Acquire();
    EXPECT_EQ(copy->GetName(), "Spark");
    EXPECT_EQ(copy->GetParent(), parent); // the default parent was replaced
    EXPECT_EQ(pools.GetPool("fx"), first);
    EXPECT_EQ(pools.GetPool("nothing"), nullptr);
}

TEST_F(ObjectPoolTest, DestroyingPoolsClearsTheirObjects)
{
    ObjectPool* a = pools.CreatePool("a", Template("A"), 2);
    ObjectPool* b = pools.CreatePool("b", Template("B"), 2);
    engine::SceneObject* parked = a->Acquire();
    a->Release(parked);
    // Taken before DestroyPool, so that the checks after it reach the scene object without going
    // through the pool.
    engine::SceneObject& aObject = a->GetSceneObject();
    pools.DestroyPool("a");
    EXPECT_TRUE(aObject.IsDestroyRequested());
    EXPECT_TRUE(parked->IsDestroyRequested());
    EXPECT_EQ(pools.GetPool("a"), nullptr);
    pools.DestroyPool("a"); // unknown names are ignored

    engine::SceneObject& bObject = b->GetSceneObject();
    pools.DestroyAllPool();
    EXPECT_TRUE(bObject.IsDestroyRequested());
    EXPECT_EQ(pools.GetPool("b"), nullptr);
}

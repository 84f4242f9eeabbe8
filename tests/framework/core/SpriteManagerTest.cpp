/*
 * Tests the sprite manager's index of atlases and sprites without touching files. The fixture
 * installs a loader that builds atlases from JSON held in a map and counts its calls, so the tests
 * can tell a cached atlas from a fresh load. Tests fill the map first, then load by path and look
 * sprites up by name. The manager is a singleton, so its contents and loader are reset around each
 * test.
 */
#include "framework/core/sprite/SpriteManager.h"

#include <gtest/gtest.h>

#include "base/Log.h"
#include "engine/render/Texture.h"

using KorvelFramework::SpriteManager;

namespace
{
// Serves atlases from descriptions held in memory and counts loads.
class SpriteManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Starts from an empty index, whatever used the singleton before.
        sprites.UnloadAll();
        sprites.SetLoader([this](const std::string& path) -> std::shared_ptr<engine::SpriteAtlas> {
            ++loads;
            const auto it = descriptions.find(path);
            // An unknown path returns null, which is how the tests stage a missing atlas.
            if (it == descriptions.end())
                return nullptr;
            auto atlas = engine::SpriteAtlas::FromJson(it->second, texture, path);
            EXPECT_TRUE(atlas.Ok()) << atlas.error;
            return atlas ? *atlas.value : nullptr;
        });
    }
    void TearDown() override
    {
        sprites.UnloadAll();
        // The loader captures this fixture, so it must not stay in the singleton once the fixture
        // is gone.
        sprites.SetLoader({});
    }
    // Builds a description in which the sprites share one 32x32 rect, since only their names
    // matter to the index.
    static nlohmann::ordered_json Atlas(std::initializer_list<const char*> names)
    {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const char* name : names)
            list.push_back({{"name", name}, {"rect", {0, 0, 32, 32}}});
        return {{"texture", "Textures/UI/common"}, {"sprites", list}};
    }

    SpriteManager& sprites = SpriteManager::Instance();
    std::shared_ptr<engine::Texture> texture = std::make_shared<engine::Texture>(128, 128);
    std::map<std::string, nlohmann::ordered_json> descriptions;
    int loads = 0;
};
} // namespace

TEST_F(SpriteManagerTest, IndexesSpritesByCleanedName)
{
    // "(Clone)" is removed wherever it stands: "(Clone)star(Clone)" is indexed as "star". Lookups
    // need the cleaned name, so "gem(Clone)" finds nothing.
    descriptions["Atlas/Common"] = Atlas({"coin", "gem(Clone)", "(Clone)star(Clone)"});
    const auto atlas = sprites.LoadResourceAtlas("Atlas/Common");
    ASSERT_NE(atlas, nullptr);
    // The second request must return the same atlas without calling the loader, hence one load.
    EXPECT_EQ(sprites.LoadResourceAtlas("Atlas/Common"), atlas);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(sprites.GetAtlasCount(), 1);
    EXPECT_EQ(sprites.GetSpriteCount(), 3);
    ASSERT_NE(sprites.GetSprite("gem"), nullptr);
    EXPECT_EQ(sprites.GetSprite("gem")->GetName(), "gem");
    EXPECT_EQ(sprites.GetSprite("gem")->GetTexture(), texture);
    EXPECT_FLOAT_EQ(sprites.GetSprite("star")->GetSize().x, 32.0f);
    EXPECT_EQ(sprites.GetSprite("gem(Clone)"), nullptr);
    EXPECT_EQ(sprites.GetSprite("missing"), nullptr);
}

TEST_F(SpriteManagerTest, AtlasWithClashingNamesIsRefusedWhole)
{
    descriptions["Atlas/A"] = Atlas({"coin", "gem"});
    // "coin(Clone)" cleans to "coin", which Atlas/A already holds. It stands between two free
    // names, so an index filled sprite by sprite would leave "star" behind.
    descriptions["Atlas/B"] = Atlas({"star", "coin(Clone)", "moon"});
    // Here the clash lies within a single atlas, with no other one involved.
    descriptions["Atlas/Self"] = Atlas({"sun", "sun"});
    ASSERT_NE(sprites.LoadResourceAtlas("Atlas/A"), nullptr);

    base::LogCapture capture;
    EXPECT_EQ(sprites.LoadResourceAtlas("Atlas/B"), nullptr);
    EXPECT_TRUE(capture.Contains("same sprite name coin"));
    sprites.LoadAssecBundleAtlas("Atlas/Self");
    EXPECT_TRUE(capture.Contains("same sprite name sun"));

    // Only Atlas/A remains, with its coin and gem; nothing of the refused atlases may be counted
    // or found.
    EXPECT_EQ(sprites.GetAtlasCount(), 1);
    EXPECT_EQ(sprites.GetSpriteCount(), 2);
    EXPECT_EQ(sprites.GetSprite("star"), nullptr);
    EXPECT_EQ(sprites.GetSprite("sun"), nullptr);
    ASSERT_NE(sprites.GetSprite("coin"), nullptr);
}

TEST_F(SpriteManagerTest, UnloadForgetsAnAtlasAndItsSprites)
{
    descriptions["Atlas/A"] = Atlas({"coin"});
    descriptions["Atlas/B"] = Atlas({"star"});
    sprites.LoadResourceAtlas("Atlas/A");
    sprites.LoadAssecBundleAtlas("Atlas/B");
    sprites.LoadAssecBundleAtlas("Atlas/B");
    // One load for each atlas: the repeated request for Atlas/B is served from the index.
    EXPECT_EQ(loads, 2);
    sprites.Unload("Atlas/A");
    // Unloading a path that was never loaded must leave the rest untouched.
    sprites.Unload("Atlas/Unknown");
    EXPECT_EQ(sprites.GetSprite("coin"), nullptr);
    EXPECT_NE(sprites.GetSprite("star"), nullptr);
    EXPECT_EQ(sprites.GetAtlasCount(), 1);
    // Unloaded names are free again.
    descriptions["Atlas/C"] = Atlas({"coin"});
    // This would be refused as a clash if the coin of Atlas/A were still indexed.
    EXPECT_NE(sprites.LoadResourceAtlas("Atlas/C"), nullptr);
    sprites.UnloadAll();
    EXPECT_EQ(sprites.GetAtlasCount(), 0);
    EXPECT_EQ(sprites.GetSpriteCount(), 0);
}

TEST_F(SpriteManagerTest, MissingAtlasWarns)
{
    base::LogCapture capture;
    sprites.LoadAssecBundleAtlas("Atlas/Nowhere");
    EXPECT_EQ(sprites.LoadResourceAtlas("Atlas/Nowhere"), nullptr);
    // Both ways of loading give the same warning, and a failed load is not remembered, so the
    // second attempt warns again. Comparing the whole list also rules out further log lines.
    EXPECT_EQ(capture.Lines(), (std::vector<std::string>{"this atlas not exit:Atlas/Nowhere",
                                                         "this atlas not exit:Atlas/Nowhere"}));
}

TEST_F(SpriteManagerTest, UsageLogs)
{
    base::LogCapture capture;
    sprites.LogAtlas();
    sprites.LogSprite();
    // With nothing loaded, both reports print the same "any atlas" line between their markers, the
    // sprite report included.
    EXPECT_EQ(capture.Lines(), (std::vector<std::string>{
                                   "KVFM.Start+++++AtlasUseInfo+++++", "KVFM.Not use any atlas",
                                   "KVFM.End+++++AtlasUseInfo+++++", "KVFM.Start+++++SpriteUseInfo+++++",
                                   "KVFM.Not use any atlas", "KVFM.End+++++SpriteUseInfo+++++"}));
    descriptions["Atlas/A"] = Atlas({"coin"});
    sprites.LoadResourceAtlas("Atlas/A");
    // Drops the lines of the empty reports, so the next comparison sees only the new ones.
    capture.Clear();
    sprites.LogAtlas();
    sprites.LogSprite();
    EXPECT_EQ(capture.Lines(), (std::vector<std::string>{"KVFM.Start+++++AtlasUseInfo+++++", "KVFM.Atlas/A",
                                                         "KVFM.End+++++AtlasUseInfo+++++",
                                                         "KVFM.Start+++++SpriteUseInfo+++++", "KVFM.coin",
                                                         "KVFM.End+++++SpriteUseInfo+++++"}));
}

/*
 * Runs floating texts from spawn to reuse against a small data folder written for each test. The
 * fixture writes one text definition, points the engine's data path at it and registers it with a
 * controller under the name Income. Tests then spawn by the hash of a name and step the world's
 * clock to watch the text rise, fade and go inactive.
 */
#include <filesystem>

#include <gtest/gtest.h>

#include "base/Files.h"
#include "base/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "gamekit/GamekitComponents.h"
#include "gamekit/floating/FloatingTextBehavior.h"
#include "gamekit/floating/FloatingTextController.h"
#include "gamekit/pool/PoolManager.h"
#include "tests/gamekit/GamekitFixture.h"

namespace gamekit
{
namespace
{

class FloatingTextControllerTest : public testing::GamekitFixture
{
protected:
    void SetUp() override
    {
        // Must come first: it sets saveDir, under which the data folder is made.
        GamekitFixture::SetUp();
        RegisterGamekitComponents();
        // Saved before the first assertion that can leave SetUp early, so TearDown has the real
        // path to put back even then.
        previousData = engine::Paths::DataPath();
        const std::string data = base::Files::Join(saveDir, "data");
        ASSERT_TRUE(base::Files::WriteAtomic(
            base::Files::Join(data, "FloatingTexts/Income.json"),
            R"({"name": "Income Text", "components": [{"type": "FloatingTextBehavior", "duration": 0.5, "riseHeight": 2, "riseEase": 0}]})"));
        engine::Paths::SetDataPath(data);
        // Drops resources cached under the previous data path, so the definition is looked up in
        // the new folder.
        engine::Resources::ClearCache();

        controller = engine::SceneObject::Create("Script Holder")->AddComponent<FloatingTextController>();
        controller->cases.push_back({"Income", "FloatingTexts/Income", 2});
        controller->Init();
    }
    // The path is restored and the cache cleared before the base class deletes saveDir, so later
    // tests neither look in a deleted folder nor get this test's Income text.
    void TearDown() override
    {
        FloatingTextController::Release();
        PoolManager::DestroyAllPools();
        engine::Paths::SetDataPath(previousData);
        engine::Resources::ClearCache();
        GamekitFixture::TearDown();
    }
    std::string previousData;
    FloatingTextController* controller = nullptr;
};

TEST_F(FloatingTextControllerTest, TextsRiseThenGoBackToTheirPool)
{
    const std::int32_t income = FloatingTextController::StringToHash("Income");
    EXPECT_EQ(income, FloatingTextController::StringToHash("Income"));
    EXPECT_NE(income, FloatingTextController::StringToHash("Gems"));

    FloatingTextBehavior* text = FloatingTextController::SpawnFloatingText(income, "12", {1.0f, 1.0f, 2.0f},
                                                                           glm::quat(1, 0, 0, 0), 1.0f);
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->GetSceneObject().IsActiveSelf());
    RunSeconds(0.25);
    // 0.25 s is 15 frames, half of the 0.5 s duration: the start height 1 plus half of the rise of
    // 2 gives 2.
    EXPECT_NEAR(text->GetWorldPosition().y, 2.0f, 1e-3f); // half of the rise, linear
    EXPECT_NEAR(text->GetAlpha(), 1.0f, 1e-3f);
    RunSeconds(0.15);
    // Now 24 frames or 0.4 s in, so the fade starts somewhere after the halfway check above.
    EXPECT_LT(text->GetAlpha(), 1.0f);
    RunSeconds(0.1);
    // The last 6 frames make 30, exactly the duration, and the text must already be inactive.
    EXPECT_FALSE(text->GetSceneObject().IsActiveSelf());

    FloatingTextBehavior* again = FloatingTextController::SpawnFloatingText(income, "3", {0.0f, 1.0f, 0.0f},
                                                                            glm::quat(1, 0, 0, 0), 1.0f);
    // The same pointer shows reuse, which needs the first text to have finished.
    EXPECT_EQ(again, text); // reused
}

TEST_F(FloatingTextControllerTest, UnknownKindsAreLoggedAndSpawnNothing)
{
    base::LogCapture log;
    // The fixture registers only Income, so this hash matches no case.
    EXPECT_EQ(FloatingTextController::SpawnFloatingText(FloatingTextController::StringToHash("Gems"), "1", {},
                                                        glm::quat(1, 0, 0, 0), 1.0f),
              nullptr);
    EXPECT_TRUE(log.Contains("isn't registered"));
}

} // namespace
} // namespace gamekit

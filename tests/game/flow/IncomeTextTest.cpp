/*
 * Swallows three props within a few frames of a running level and measures how far apart their
 * income texts lie on screen. The props go straight to OnPropEaten, so the hole need not move.
 * TextsOnScreen turns the texts into pixel positions and leaves their height in textHeight, so it
 * must run before the distances are judged.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "game/flow/LevelBehavior.h"
#include "game/flow/LevelController.h"
#include "game/hole/PropBehavior.h"
#include "gamekit/floating/FloatingTextBehavior.h"
#include "gamekit/ui/LoadingScreen.h"
#include "tests/game/SessionFixture.h"

namespace game
{
namespace
{

class IncomeTextTest : public testing::SessionFixture
{
protected:
    // The middles, in pixels, of the income texts on screen.
    std::vector<glm::vec2> TextsOnScreen()
    {
        std::vector<glm::vec2> middles;
        engine::SceneObject* container = engine::SceneObject::Find("Canvas/FloatingTexts");
        if (container == nullptr)
        {
            ADD_FAILURE() << "no floating texts";
            return middles;
        }
        engine::UiSystem& ui = engine::UiSystem::Of(session->GetWorld());
        for (gamekit::FloatingTextBehavior* text : container->GetComponentsInChildren<gamekit::FloatingTextBehavior>())
        {
            const auto* rect = text->GetSceneObject().GetComponent<engine::UiRect>();
            const engine::UiRect::Area area = rect->GetLocalArea();
            middles.push_back(glm::vec2(ui.GetLocalToPixels(*rect) * glm::vec4(0.5f * (area.min + area.max), 0.0f, 1.0f)));
            // The w of 0 drops the translation, leaving only the pixel length of 64 local units:
            // 32 at a scale of 0.5.
            textHeight = glm::length(glm::vec2(ui.GetLocalToPixels(*rect) * glm::vec4(0.0f, 64.0f, 0.0f, 0.0f)));
        }
        return middles;
    }

    // Stays 0 until TextsOnScreen finds a text, and a limit of 1.4 * 0 would accept any distance.
    float textHeight = 0.0f;
};

// Props swallowed in the same moment each show their number where it can be read: side by side, not one
// on top of the other ("5555").
TEST_F(IncomeTextTest, TextsOfSwallowsCloseTogetherStandApart)
{
    StartSession();
    ASSERT_TRUE(RunUntil([] { return !gamekit::LoadingScreen::IsShown(); }, 3.0));
    session->GetInput().HoldJoystick(glm::vec2(0.0f, 0.2f));
    RunFrames(2);
    session->GetInput().ReleaseJoystick();
    ASSERT_TRUE(RunUntil([] { return LevelController::State() == LevelState::Playing; }, 2.0));
    for (std::size_t i = 0; i < 3; ++i)
    {
        PropBehavior* prop = LevelController::LevelBehavior->prop[i];
        LevelController::LevelBehavior->OnPropEaten(*prop);
        prop->GetSceneObject().SetActive(false);
        // The uneven gaps, 1 frame and then 6 (0.1 s), make the texts meet at different ages.
        RunFrames(i == 1 ? 6 : 1);
    }
    const std::vector<glm::vec2> middles = TextsOnScreen();
    ASSERT_EQ(middles.size(), 3u);
    for (std::size_t a = 0; a < middles.size(); ++a)
    {
        for (std::size_t b = a + 1; b < middles.size(); ++b)
        {
            // Measured in text heights, the limit follows the screen scale: 40 px high texts need
            // 56 px.
            EXPECT_GE(glm::distance(middles[a], middles[b]), 1.4f * textHeight)
                << "texts " << a << " and " << b << " lie on each other";
        }
    }
}

} // namespace
} // namespace game

// The reward effects are drawn over the page that caused them and under the framework's dialogs, and a
// floating text can be read on every ground a level is played on.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "framework/core/FrameworkConfig.h"
#include "gamekit/floating/FloatingTextBehavior.h"
#include "gamekit/ui/LoadingScreen.h"
#include "game/flow/LevelBehavior.h"
#include "game/flow/LevelController.h"
#include "game/hole/PropBehavior.h"
#include "game/meta/CurrencyCloud.h"
#include "game/meta/StoreController.h"
#include "tests/game/SessionFixture.h"

namespace game
{
namespace
{

// Relative luminance of a colour (sRGB components 0..1), as contrast ratios are defined on it.
float Luminance(const glm::vec4& colour)
{
    const auto channel = [](float c) { return c <= 0.03928f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * channel(colour.r) + 0.7152f * channel(colour.g) + 0.0722f * channel(colour.b);
}

float Contrast(const glm::vec4& a, const glm::vec4& b)
{
    const float la = Luminance(a);
    const float lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

class EffectsOrderTest : public testing::SessionFixture
{
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        StartAtTheMenu();
    }

    engine::UiSystem& Ui() { return engine::UiSystem::Of(session->GetWorld()); }

    // Place in the drawing order of the layer that holds an object (the nearest canvas at or above it).
    int DrawPlace(engine::SceneObject& object)
    {
        engine::Canvas* canvas = nullptr;
        for (engine::Transform* t = &object.GetTransform(); t != nullptr && canvas == nullptr; t = t->GetParent())
            canvas = t->GetSceneObject().GetComponent<engine::Canvas>();
        while (canvas != nullptr && !canvas->IsRoot() && !canvas->overrideSorting)
            canvas = canvas->GetTransform().GetParent()->GetSceneObject().GetComponentInParent<engine::Canvas>();
        Ui().BuildDrawLists();
        const std::vector<const engine::UiSystem::Layer*> layers = Ui().GetLayers();
        for (std::size_t i = 0; i < layers.size(); ++i)
            if (layers[i]->canvas == canvas)
                return static_cast<int>(i);
        return -1;
    }
};

TEST_F(EffectsOrderTest, TheStoresGemBurstFliesOverThePageAndItsButtonsAndUnderTheDialogs)
{
    ASSERT_TRUE(session->GetInput().Tap("Canvas/MainMenu/StoreButton"));
    RunSeconds(1.0);
    ASSERT_TRUE(session->GetInput().Tap("Canvas/Store/Panel/CoinsForAds"));
    // The video answers, the burst starts from the video button towards the balance.
    ASSERT_TRUE(RunUntil([] { return engine::SceneObject::Find("Canvas/Store/Panel/Coins/Text/CloudGem") != nullptr; }, 5.0));
    RunSeconds(0.3);
    engine::SceneObject* icon = engine::SceneObject::Find("Canvas/Store/Panel/Coins/Text/CloudGem");
    ASSERT_NE(icon, nullptr);
    ASSERT_TRUE(icon->IsActiveInHierarchy());
    // Still parented to its target (the balance), yet drawn after the whole page, the GET button included.
    const int iconPlace = DrawPlace(*icon);
    const int pagePlace = DrawPlace(*engine::SceneObject::Find("Canvas/Store/Panel/CoinsForAds"));
    ASSERT_GE(iconPlace, 0);
    EXPECT_GT(iconPlace, pagePlace) << "the burst is drawn under the store's page";
    const engine::Canvas* own = icon->GetComponent<engine::Canvas>();
    ASSERT_NE(own, nullptr) << "the burst is drawn in its target's place among the page's parts";
    EXPECT_LT(own->sortingOrder, KorvelFramework::FrameworkConfig::DialogSortingOrder)
        << "the burst would be drawn over the dialogs";
}

TEST_F(EffectsOrderTest, AFloatingTextStandsOutOfEveryShippedGroundAndOverThePlay)
{
    ASSERT_NO_FATAL_FAILURE(StartPlaying());
    Swallow(0);
    RunFrames(2);

    engine::SceneObject* texts = engine::SceneObject::Find("Canvas/FloatingTexts");
    ASSERT_NE(texts, nullptr);
    std::vector<gamekit::FloatingTextBehavior*> shown = texts->GetComponentsInChildren<gamekit::FloatingTextBehavior>();
    ASSERT_FALSE(shown.empty()) << "a swallowed prop showed no floating text";
    engine::Label* label = shown.front()->GetSceneObject().GetComponentInChildren<engine::Label>();
    ASSERT_NE(label, nullptr);
    EXPECT_GT(DrawPlace(label->GetSceneObject()), DrawPlace(*engine::SceneObject::Find("Canvas/Game")))
        << "the floating text is drawn under the in-game page";

    // Its ring stands out of every ground colour of every level, and its face out of the ring.
    ASSERT_GT(label->outlineWidth, 0.0f) << "the floating text has no outline";
    const glm::vec4 ring = label->outlineColor;
    EXPECT_GE(Contrast(label->color, ring), 3.0f);
    const LevelDatabase& database = LevelController::Database();
    for (std::size_t i = 0; i < database.levels.size(); ++i)
    {
        for (const glm::vec4& ground : {database.levels[i].groundMainColor, database.levels[i].groundAdditionalColor})
            EXPECT_GE(Contrast(ring, ground), 3.0f) << "level " << i << ": the floating text's ring is lost on its ground";
    }
}

} // namespace
} // namespace game

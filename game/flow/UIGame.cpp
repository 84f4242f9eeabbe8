/*
 * Shows a running level's progress, level number and pop-in texts. Parts are found by path, and a
 * missing one only leaves its own display out. The clamped progress is stored so that a language
 * change can format its label again. After each frame's updates the lower edge of the HUD backing
 * goes to the camera as its top inset, and opening the page hides texts left from the attempt
 * before.
 */
#include "game/flow/UIGame.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/FieldReader.h"
#include "engine/core/SceneLookup.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "gamekit/camera/CameraController.h"
#include "gamekit/tween/Tween.h"
#include "gamekit/ui/UIController.h"
#include "game/flow/GameController.h"
#include "game/records/GameTexts.h"
#include "game/meta/RevivePanel.h"

namespace game
{

void UIGame::ReadFields(UIGame&, base::FieldReader&) {}

void UIGame::OnCreate()
{
    timeOutText = engine::SceneLookup::Child(GetSceneObject(), "TimeOut");
    collectedText = engine::SceneLookup::Child(GetSceneObject(), "Collected");
    languageChange = GameTexts::FollowLanguage([this] {
        RefreshLevelLabel();
        SetLevelProgress(progress);
    });
    hudBacking = engine::SceneLookup::Child(GetSceneObject(), "HudBacking");
    growthText = engine::SceneLookup::Child(GetSceneObject(), "Grew");
}

void UIGame::OnLateUpdate()
{
    // What lies ahead of the hole must not be under the panels: the camera's band starts below them.
    engine::SceneObject* hud = hudBacking.Get();
    const auto* rect = hud != nullptr ? hud->GetComponent<engine::UiRect>() : nullptr;
    if (rect == nullptr)
    {
        return;
    }
    const glm::mat4 toPixels = engine::UiSystem::Of(GetSceneObject().GetWorld()).GetLocalToPixels(*rect);
    const engine::UiRect::Area area = rect->GetLocalArea();
    float bottom = 0.0f;
    // The matrix decides which edge lands lower on the screen, so both are tried and the larger
    // pixel y wins: edges at 0 and 180 give an inset of 180. Starting from 0 keeps the inset from
    // going negative.
    for (const float y : {area.min.y, area.max.y})
    {
        bottom = std::max(bottom, (toPixels * glm::vec4(area.min.x, y, 0.0f, 1.0f)).y);
    }
    gamekit::CameraController::SetTopInset(bottom);
}

void UIGame::Initialise()
{
    SetLevelProgress(0.0f);
}

void UIGame::PlayShowAnimation()
{
    for (engine::SceneObject* text : {timeOutText.Get(), collectedText.Get(), growthText.Get()})
    {
        if (text != nullptr)
        {
            text->SetActive(false);
        }
    }
    RefreshLevelLabel();
    gamekit::UIController::OnPageOpened(this);
}

void UIGame::SetLevelProgress(float fraction)
{
    // NaN and infinities become 0, where clamping alone would turn positive infinity into a full
    // bar. Finite values are clamped, 1.3 to 1.
    progress = std::isfinite(fraction) ? std::fmin(std::fmax(fraction, 0.0f), 1.0f) : 0.0f;
    if (auto* fill = engine::SceneLookup::Component<engine::UiImage>(GetSceneObject(), "Progress/Fill"))
    {
        fill->SetFillAmount(progress);
    }
    if (auto* label = engine::SceneLookup::Component<engine::Label>(GetSceneObject(), "Progress/Label"))
    {
        // The cast drops the fraction, so 0.999 still reads 99.
        label->SetText(GameTexts::Format("game_progress", {std::to_string(static_cast<int>(progress * 100.0f))}));
    }
}

void UIGame::RefreshLevelLabel()
{
    if (auto* label = engine::SceneLookup::Component<engine::Label>(GetSceneObject(), "LevelLabel"))
    {
        label->SetText(GameTexts::Format("level_label", {std::to_string(GameController::LevelId() + 1)}));
    }
}

RevivePanel* UIGame::GetRevivePanel() const
{
    return GetSceneObject().GetComponentInChildren<RevivePanel>(true);
}

void UIGame::ShowRevivePanel()
{
    if (RevivePanel* panel = GetRevivePanel())
    {
        panel->Show();
    }
}

// The scale is zeroed before the tween starts, so a text shown again grows from nothing; BackOut
// carries it slightly past full size before it settles.
void UIGame::PopIn(engine::SceneObject* text)
{
    if (text == nullptr)
    {
        return;
    }
    text->SetActive(true);
    text->GetTransform().SetLocalScale(glm::vec3(0.0f));
    gamekit::Tween::DoScale(text->GetTransform(), 1.0f, 0.3f).SetEasing(gamekit::Ease::BackOut);
}

void UIGame::ShowTimeOutText()
{
    PopIn(timeOutText.Get());
}

void UIGame::ShowCollectedText()
{
    PopIn(collectedText.Get());
}

void UIGame::ShowGrowthText()
{
    engine::SceneObject* text = growthText.Get();
    if (text == nullptr)
    {
        return;
    }
    // Cancels an earlier hide still waiting. With growths at 0 s and 0.5 s it would otherwise hide
    // the second label at 0.9 s, only 0.4 s after it appeared.
    gamekit::Tween::KillTweensOf(this);
    PopIn(text);
    // The delayed call holds a Ref because the text can be destroyed before it runs.
    const engine::Ref<engine::SceneObject> shown(text);
    gamekit::Tween::DelayedCall(GROWTH_TEXT_SECONDS, [shown] {
        if (engine::SceneObject* object = shown.Get())
        {
            object->SetActive(false);
        }
    }).SetTarget(this);
}

} // namespace game

#include "game/meta/RevivePanel.h"

#include "engine/core/FieldReader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "gamekit/audio/AudioController.h"
#include "gamekit/tween/Tween.h"
#include "sdk/core/KVSDKManager.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelController.h"
#include "game/flow/SceneLookup.h"

namespace game
{

void RevivePanel::ReadFields(RevivePanel& panel, engine::FieldReader& fields)
{
    panel.hiddenPos = fields.Vec2("hiddenPos", panel.hiddenPos);
    panel.shownPos = fields.Vec2("shownPos", panel.shownPos);
    panel.showDuration = fields.Float("showDuration", panel.showDuration);
    panel.backgroundAlpha = fields.Float("backgroundAlpha", panel.backgroundAlpha);
}

void RevivePanel::OnCreate()
{
    RegisterInvokable("DelyTime", [this] { DelyTime(); });
    panel = SceneLookup::Child(GetSceneObject(), "Panel");
    background = SceneLookup::Component<engine::UiImage>(GetSceneObject(), "Background");
    if (auto* button = SceneLookup::Component<engine::Button>(GetSceneObject(), "Panel/ReviveButton"))
    {
        reviveClick = engine::Subscription(button->onClick, [this] { OnReviveClicked(); });
    }
    if (auto* button = SceneLookup::Component<engine::Button>(GetSceneObject(), "Panel/SkipButton"))
    {
        skipClick = engine::Subscription(button->onClick, [this] { OnSkipClicked(); });
    }
    SetCanvasEnabled(false);
}

void RevivePanel::SetCanvasEnabled(bool enabled)
{
    if (auto* canvas = GetSceneObject().GetComponent<engine::Canvas>())
    {
        canvas->SetEnabled(enabled);
    }
}

void RevivePanel::Show()
{
    shown = true;
    SetCanvasEnabled(true);
    slide.Kill();
    fade.Kill();
    if (panel)
    {
        if (auto* rect = panel->GetComponent<engine::UiRect>())
        {
            rect->SetAnchoredPosition(hiddenPos);
            slide = gamekit::Tween::DoFloat(0.0f, 1.0f, showDuration, [this, rect](float t) {
                        rect->SetAnchoredPosition(hiddenPos + (shownPos - hiddenPos) * t);
                    })
                        .SetEasing(gamekit::Ease::SineOut)
                        .SetTarget(panel.Get());
        }
    }
    if (background)
    {
        engine::UiImage* image = background.Get();
        image->color.a = 0.0f;
        fade = gamekit::Tween::DoFloat(0.0f, backgroundAlpha, showDuration, [image](float a) { image->color.a = a; })
                   .SetTarget(image);
    }
}

void RevivePanel::Hide()
{
    if (!shown)
    {
        return;
    }
    slide.Kill();
    fade.Kill();
    if (panel)
    {
        if (auto* rect = panel->GetComponent<engine::UiRect>())
        {
            const glm::vec2 from = rect->GetAnchoredPosition();
            slide = gamekit::Tween::DoFloat(0.0f, 1.0f, showDuration, [this, rect, from](float t) {
                        rect->SetAnchoredPosition(from + (hiddenPos - from) * t);
                    })
                        .SetEasing(gamekit::Ease::SineIn)
                        .SetTarget(panel.Get());
        }
    }
    const float from = background ? background->color.a : 0.0f;
    engine::UiImage* image = background.Get();
    fade = gamekit::Tween::DoFloat(from, 0.0f, showDuration,
                                   [image](float a) {
                                       if (image != nullptr)
                                       {
                                           image->color.a = a;
                                       }
                                   })
               .SetTarget(this)
               .OnComplete([this] {
                   shown = false;
                   SetCanvasEnabled(false);
               });
}

void RevivePanel::OnReviveClicked()
{
    if (!shown)
    {
        return;
    }
    gamekit::AudioController::PlaySound("button", 1.0f, 1.0f);
    KorvelSDK::KVSDKManager::Instance().ShowReward([] { LevelController::ReviveSuccess(); },
                                                    [] { LevelController::ReviveFailed(); });
    Hide();
}

void RevivePanel::OnSkipClicked()
{
    if (!shown)
    {
        return;
    }
    gamekit::AudioController::PlaySound("button", 1.0f, 1.0f);
    LevelController::ReviveFailed();
    Hide();
    Invoke("DelyTime", SKIP_ADVERT_DELAY);
}

void RevivePanel::OnRewardWatched(bool success)
{
    if (success)
    {
        LevelController::ReviveSuccess();
    }
    else
    {
        LevelController::ReviveFailed();
    }
}

void RevivePanel::DelyTime()
{
    KorvelSDK::KVSDKManager::Instance().ShowInsterByOther(GameController::LevelId(), nullptr, "");
    KorvelSDK::KVSDKManager::Instance().ShowBanner({0.0f, 0.0f, 0.0f, 0.0f});
}

} // namespace game

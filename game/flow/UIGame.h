#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Event.h"
#include "gamekit/ui/UIPage.h"

namespace base
{
class FieldReader;
} // namespace base

namespace engine
{
class Label;
class SceneObject;
class UiImage;
} // namespace engine

namespace game
{

class RevivePanel;

/// The in-game page, shown while a level is played: the level's progress bar, the revive panel that
/// the countdown's end offers, and the two texts that end an attempt ("TIME'S UP!", "EVERYTHING
/// COLLECTED!").
///
/// Parts found below the page: "Progress/Fill" (a filled image), "Progress/Label", "LevelLabel",
/// "TimeOut", "Collected", "Grew" and the "RevivePanel". The follow camera frames the hole below "HudBacking".
class UIGame : public gamekit::UIPage
{
public:
    /// Path of the page below the canvas, for scripted input.
    static constexpr const char* PATH = "Canvas/Game";

    /// The progress bar's fill, 0..1.
    void SetLevelProgress(float fraction);
    float GetLevelProgress() const { return progress; }
    /// Offers the revive (the countdown ran out for the first time).
    void ShowRevivePanel();
    /// The attempt ran out of time.
    void ShowTimeOutText();
    /// The attempt swallowed everything.
    void ShowCollectedText();
    /// The hole grew into its next stage: a short label pops in and goes.
    void ShowGrowthText();
    /// Seconds the growth label stays.
    static constexpr float GROWTH_TEXT_SECONDS = 0.9f;
    /// The revive panel below the page (null when the page has none).
    RevivePanel* GetRevivePanel() const;

    /// See gamekit::UIPage.
    void Initialise() override;
    void PlayShowAnimation() override;

    /// Nothing is authored on the page itself.
    static void ReadFields(UIGame& page, base::FieldReader& fields);

protected:
    void OnCreate() override;
    void OnLateUpdate() override;

private:
    void PopIn(engine::SceneObject* text);
    void RefreshLevelLabel();

    float progress = 0.0f;
    engine::Subscription languageChange;
    engine::Ref<engine::SceneObject> timeOutText;
    engine::Ref<engine::SceneObject> collectedText;
    engine::Ref<engine::SceneObject> hudBacking;
    engine::Ref<engine::SceneObject> growthText;
};

} // namespace game

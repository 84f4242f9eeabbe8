#pragma once

#include "engine/core/Ref.h"
#include "gamekit/ui/UIPage.h"

namespace engine
{
class FieldReader;
class Label;
class SceneObject;
} // namespace engine

namespace game
{

/// The overlay that stays over every page: the countdown's display and the wallet's counters.
/// Parts found below it: "Timer" (shown while a level runs) with "Timer/Text", "Money/Text", "Gems/Text".
class UIPersistent : public gamekit::UIPage
{
public:
    /// Shows and hides the countdown's display.
    void ShowTimer();
    void HideTimer();
    bool IsTimerShown() const;

    /// Nothing is authored on the page itself.
    static void ReadFields(UIPersistent& page, engine::FieldReader& fields);

protected:
    void OnCreate() override;
    void OnLateUpdate() override;

private:
    engine::Ref<engine::SceneObject> timer;
    engine::Ref<engine::Label> timerText;
    engine::Ref<engine::Label> moneyText;
    engine::Ref<engine::Label> gemsText;
};

} // namespace game

#pragma once

#include "engine/core/Ref.h"
#include "gamekit/ui/UIPage.h"

namespace base
{
class FieldReader;
} // namespace base

namespace engine
{
class Label;
class SceneObject;
} // namespace engine

namespace game
{

/// The overlay that stays over every page: the countdown's display and the wallet's counters.
/// Parts found below it: "Timer" (shown while a level runs) with "Timer/Text", "Money/Text", "Gems/Text".
///
/// The money counter shows what the player holds with what the attempt has earned so far (Money +
/// TempMoney), so it counts up as props are swallowed, beside their floating texts; it rolls up to a
/// higher amount within about a third of a second and drops to a lower one (a purchase) at once.
class UIPersistent : public gamekit::UIPage
{
public:
    /// Shows and hides the countdown's display.
    void ShowTimer();
    void HideTimer();
    bool IsTimerShown() const;
    /// The amount the money counter shows now.
    int GetShownMoney() const { return shownMoney; }
    /// Money and the attempt's TempMoney together.
    static int MoneyInHand();

    /// Seconds the counter takes, at most, to roll up to a new amount.
    static constexpr float ROLL_SECONDS = 0.35f;

    /// Nothing is authored on the page itself.
    static void ReadFields(UIPersistent& page, base::FieldReader& fields);

protected:
    void OnCreate() override;
    void OnLateUpdate() override;

private:
    engine::Ref<engine::SceneObject> timer;
    engine::Ref<engine::Label> timerText;
    engine::Ref<engine::Label> moneyText;
    engine::Ref<engine::Label> gemsText;
    // Moves the shown amount one frame towards the target.
    void RollMoney(int target);

    int shownMoney = 0;
    int rollFrom = 0;
    int rollTo = 0;
    float rollSeconds = 0.0f;
    bool moneyShown = false;
};

} // namespace game

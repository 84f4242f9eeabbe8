/*
 * Keeps the countdown and wallet displays current by polling their sources in every late update,
 * so nothing has to notify this page of a change. The money amount passes through a small roll
 * animation whose state lives between frames, while gems and time are written directly. Labels are
 * touched only when their text differs.
 */
#include "game/flow/UIPersistent.h"

#include <algorithm>
#include <cmath>

#include "base/FieldReader.h"
#include "engine/core/Time.h"
#include "engine/core/SceneLookup.h"
#include "engine/ui/Label.h"
#include "gamekit/currency/CurrenciesController.h"
#include "gamekit/timer/CountdownTimer.h"

namespace game
{

void UIPersistent::ReadFields(UIPersistent&, base::FieldReader&) {}

void UIPersistent::OnCreate()
{
    timer = engine::SceneLookup::Child(GetSceneObject(), "Timer");
    timerText = engine::SceneLookup::Component<engine::Label>(GetSceneObject(), "Timer/Text");
    moneyText = engine::SceneLookup::Component<engine::Label>(GetSceneObject(), "Money/Text");
    gemsText = engine::SceneLookup::Component<engine::Label>(GetSceneObject(), "Gems/Text");
}

void UIPersistent::ShowTimer()
{
    if (timer)
    {
        timer->SetActive(true);
    }
}

void UIPersistent::HideTimer()
{
    if (timer)
    {
        timer->SetActive(false);
    }
}

bool UIPersistent::IsTimerShown() const
{
    return timer && timer->IsActiveSelf();
}

namespace
{
// Labels lay their text out again on every change, so only a new text is written.
void Show(engine::Label* label, const std::string& text)
{
    if (label != nullptr && label->GetText() != text)
    {
        label->SetText(text);
    }
}
} // namespace

// Eases out from rollFrom to rollTo. Rolling 100 to 200, half of ROLL_SECONDS gives t = 0.5, eased
// = 0.75 and 175 shown; if the target then becomes 300, a new roll starts at 175, so the counter
// never jumps back. Once t reaches 1 the amount rests on rollTo.
void UIPersistent::RollMoney(int target)
{
    if (!moneyShown || target < shownMoney)
    {
        // The first look and a purchase show the amount at once.
        shownMoney = rollFrom = rollTo = target;
        moneyShown = true;
        return;
    }
    if (target != rollTo)
    {
        // Each new amount rolls from what is shown now, with an easing out, in ROLL_SECONDS.
        rollFrom = shownMoney;
        rollTo = target;
        rollSeconds = 0.0f;
    }
    // Unscaled time keeps the counter rolling while game time is slowed or stopped.
    rollSeconds += engine::Time::UnscaledDeltaTime();
    const float t = std::min(1.0f, rollSeconds / ROLL_SECONDS);
    const float eased = 1.0f - (1.0f - t) * (1.0f - t);
    shownMoney = rollFrom + static_cast<int>(std::lround(static_cast<float>(rollTo - rollFrom) * eased));
}

// As a sum, it stays the same when an amount moves from TempMoney to Money, so such a transfer
// starts no roll.
int UIPersistent::MoneyInHand()
{
    using gamekit::CurrenciesController;
    return CurrenciesController::Get(gamekit::CurrencyType::Money) + CurrenciesController::Get(gamekit::CurrencyType::TempMoney);
}

void UIPersistent::OnLateUpdate()
{
    if (const gamekit::CountdownTimer* countdown = gamekit::CountdownTimer::Instance())
    {
        Show(timerText.Get(), countdown->GetFormattedTime());
    }
    // Waiting for the currencies keeps the first look in RollMoney from taking an amount before
    // the wallet is ready.
    if (gamekit::CurrenciesController::IsInitialised())
    {
        using gamekit::CurrenciesController;
        RollMoney(MoneyInHand());
        Show(moneyText.Get(), CurrenciesController::FormatAmount(shownMoney));
        Show(gemsText.Get(), CurrenciesController::FormatAmount(CurrenciesController::Get(gamekit::CurrencyType::Gems)));
    }
}

} // namespace game

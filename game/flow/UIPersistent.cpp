/*
 * Mirrors the countdown and the wallet into the overlay's labels by polling: OnCreate looks the
 * parts up once, and OnLateUpdate compares their text with the current values. The timer's display
 * is switched separately, so its text keeps being updated while hidden.
 */
#include "game/flow/UIPersistent.h"

#include "engine/core/FieldReader.h"
#include "engine/core/SceneLookup.h"
#include "engine/ui/Label.h"
#include "gamekit/currency/CurrenciesController.h"
#include "gamekit/timer/CountdownTimer.h"

namespace game
{

void UIPersistent::ReadFields(UIPersistent&, engine::FieldReader&) {}

void UIPersistent::OnCreate()
{
    timer = engine::SceneLookup::Child(GetSceneObject(), "Timer");
    timerText = engine::SceneLookup::Component<engine::Label>(GetSceneObject(), "Timer/Text");
    moneyText = engine::SceneLookup::Component<engine::Label>(GetSceneObject(), "Money/Text");
    gemsText = engine::SceneLookup::Component<engine::Label>(GetSceneObject(), "Gems/Text");
}

void UIPersistent::ShowTimer()
{
    // Empty when the page has no "Timer" child; showing and hiding then do nothing.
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
    // A missing timer counts as hidden.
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

void UIPersistent::OnLateUpdate()
{
    // Without a countdown the label keeps its last text.
    if (const gamekit::CountdownTimer* countdown = gamekit::CountdownTimer::Instance())
    {
        Show(timerText.Get(), countdown->GetFormattedTime());
    }
    // The amounts are asked for only once the currencies are initialised; until then both counters
    // stay untouched.
    if (gamekit::CurrenciesController::IsInitialised())
    {
        using gamekit::CurrenciesController;
        Show(moneyText.Get(), CurrenciesController::FormatAmount(CurrenciesController::Get(gamekit::CurrencyType::Money)));
        Show(gemsText.Get(), CurrenciesController::FormatAmount(CurrenciesController::Get(gamekit::CurrencyType::Gems)));
    }
}

} // namespace game

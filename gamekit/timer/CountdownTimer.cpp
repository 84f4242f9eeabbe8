/*
 * Counts scaled frame time down and raises one event at zero. Creation, upgrade changes and Reset
 * all fill the timer through GetFullTime. Reset sets the ready flag and Play clears it; an upgrade
 * change refills only while it is set, so a started countdown keeps its time.
 */
#include "gamekit/timer/CountdownTimer.h"

#include <cmath>

#include "base/FieldReader.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "gamekit/SceneInstance.h"
#include "gamekit/upgrades/BaseUpgrade.h"

namespace gamekit
{

CountdownTimer* CountdownTimer::Instance()
{
    return SceneInstance<CountdownTimer>::Get();
}

void CountdownTimer::OnCreate()
{
    SceneInstance<CountdownTimer>::Set(this);
    // BindUpgrade may run before creation and has then already filled the timer.
    if (!filled)
    {
        timeLeft = GetFullTime();
        filled = true;
    }
}

void CountdownTimer::OnDestroy()
{
    upgradeSubscription.Reset();
    SceneInstance<CountdownTimer>::Clear(this);
}

void CountdownTimer::BindUpgrade(BaseUpgrade& timerUpgrade, std::function<float()> fullTimeOfStage)
{
    upgrade = &timerUpgrade;
    upgradeTime = std::move(fullTimeOfStage);
    upgradeSubscription = engine::Subscription(timerUpgrade.OnUpgraded, [this] { OnUpgradeChanged(); });
    OnUpgradeChanged();
}

void CountdownTimer::OnUpgradeChanged()
{
    if (ready)
    {
        timeLeft = GetFullTime();
        filled = true;
    }
}

float CountdownTimer::GetFullTime() const
{
    if (upgrade && upgradeTime)
        return upgradeTime();
    return fullTime;
}

void CountdownTimer::Play()
{
    if (timeLeft <= 0.0)
        return;
    playing = true;
    ready = false;
    completed = false;
}

void CountdownTimer::Pause()
{
    playing = false;
}

void CountdownTimer::AddTime(float seconds)
{
    // A negative amount stops at 0: 5 s left minus 8 gives 0, and a playing timer completes on its
    // next update.
    timeLeft = std::max(0.0, timeLeft + seconds);
    if (timeLeft > 0.0)
        completed = false;
}

void CountdownTimer::Reset(bool resetUpgrade)
{
    playing = false;
    completed = false;
    // Must precede ResetUpgrade, whose event refills only a ready timer.
    ready = true;
    if (resetUpgrade && upgrade)
        upgrade->ResetUpgrade(); // raises the upgraded event, which refills below as well
    timeLeft = GetFullTime();
    filled = true;
}

void CountdownTimer::OnUpdate()
{
    if (!playing)
        return;
    timeLeft -= engine::Time::DeltaTime();
    // A rounding remainder up to 0.00001 s counts as zero instead of costing another frame.
    if (timeLeft > 1e-5)
        return;
    timeLeft = 0.0;
    playing = false;
    completed = true;
    // Raised last, so a listener's AddTime and Play, or Reset, is not overwritten.
    OnTimerCompleted.Invoke();
}

std::string CountdownTimer::GetFormattedTime() const
{
    return FormatTime(GetTimeLeft());
}

std::string CountdownTimer::FormatTime(float seconds)
{
    // The small subtraction keeps a rounding excess from adding a second: 9.00005 shows "0:09",
    // 9.2 shows "0:10".
    const int whole = std::max(0, static_cast<int>(std::ceil(seconds - 1e-4f)));
    const int minutes = whole / 60;
    const int rest = whole % 60;
    return std::to_string(minutes) + ":" + (rest < 10 ? "0" : "") + std::to_string(rest);
}

void CountdownTimer::ReadFields(CountdownTimer& timer, base::FieldReader& fields)
{
    timer.fullTime = fields.Float("fullTime", timer.fullTime);
}

} // namespace gamekit

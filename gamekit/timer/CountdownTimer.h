#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace base
{
class FieldReader;
} // namespace base

namespace gamekit
{

class BaseUpgrade;

/// The level's countdown, on scaled game time. Its full time comes from the timer upgrade's current
/// stage once bound (BindUpgrade), else from the authored `fullTime`.
///
/// States: ready (full, paused, after Reset) → counting (Play) ⇄ paused (Pause) → completed (reached 0,
/// OnTimerCompleted raised once). AddTime works in every state; after completion it lets Play count again.
/// While ready, a change of the timer upgrade refills the timer to the new stage's time.
class CountdownTimer : public engine::Component
{
public:
    /// Seconds of a full countdown when no upgrade is bound.
    float fullTime = 30.0f;

    /// Raised once when the countdown reaches 0.
    engine::Event<> OnTimerCompleted;

    /// The timer of the running scene (the last one created), or null.
    static CountdownTimer* Instance();

    /// Takes the full time from an upgrade: `fullTimeOfStage` reads the current stage's seconds. The
    /// timer follows the upgrade's changes and Reset(true) resets it. The upgrade must outlive the timer.
    void BindUpgrade(BaseUpgrade& upgrade, std::function<float()> fullTimeOfStage);

    /// Starts or resumes counting; nothing while no time is left.
    void Play();
    /// Stops counting, keeping the time left.
    void Pause();
    /// Adds seconds to the time left (a revive); the state is kept, so call Play to count again.
    void AddTime(float seconds);
    /// Pauses and refills to the full time. With `resetUpgrade` the bound upgrade first returns to its
    /// first stage, so the full time is that stage's.
    void Reset(bool resetUpgrade);

    float GetTimeLeft() const { return static_cast<float>(timeLeft); }
    /// The full time now (the upgrade's current stage when bound).
    float GetFullTime() const;
    bool IsPlaying() const { return playing; }
    bool IsCompleted() const { return completed; }
    /// The time left as the timer display shows it: whole seconds rounded up, "m:ss" ("0:09", "1:30").
    std::string GetFormattedTime() const;
    /// The same text for any number of seconds.
    static std::string FormatTime(float seconds);

    /// Reads "fullTime".
    static void ReadFields(CountdownTimer& timer, base::FieldReader& fields);

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void OnUpgradeChanged();

    BaseUpgrade* upgrade = nullptr;
    std::function<float()> upgradeTime;
    engine::Subscription upgradeSubscription;
    double timeLeft = 0.0; // double: a minute of frame times must add up to a minute
    bool playing = false;
    bool completed = false;
    bool ready = true;
    bool filled = false;
};

} // namespace gamekit

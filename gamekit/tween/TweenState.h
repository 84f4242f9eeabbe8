#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "gamekit/tween/Ease.h"

namespace gamekit
{

class TweenSystem;

/// The live state of one tween, delayed call or chain, shared by the tween system (which advances it)
/// and the TweenCase handles the game keeps. Game code works with TweenCase; this is its inside.
///
/// Timeline: first the start delay, then `begin` (start values are read here, so a tween that waits
/// starts from wherever its target is when the wait ends), then `apply` with the eased progress on every
/// frame, then `complete`. A chain runs its steps one after another instead of applying anything.
class TweenState
{
public:
    enum class Status
    {
        Waiting,   ///< in its start delay
        Running,   ///< begun, applying progress
        Completed, ///< reached its end and ran its completion action
        Killed,    ///< stopped early: by Kill, or because its target is gone
    };

    /// Time comparisons allow this much so that 18 frames of 1/60 s make 0.3 s.
    static constexpr double TIME_EPSILON = 1e-5;

    // --- Configuration (set in the frame the tween is made).
    float delay = 0.0f;
    float duration = 0.0f;
    Ease ease = DEFAULT_EASE;
    /// Ping-pong: cycles of there-and-back (each leg lasts `duration`); 0 plays once, -1 loops forever.
    int pingPongCycles = 0;
    Ease returnEase = DEFAULT_EASE;
    bool unscaledTime = false;
    bool hasTarget = false;
    engine::Ref<engine::Object> target;
    std::function<void()> begin;
    std::function<void(float)> apply;
    std::function<void()> complete;
    /// The steps of a chain, in order; empty for a plain tween.
    std::vector<std::shared_ptr<TweenState>> steps;
    bool isChain = false;
    /// Driven by a chain rather than by the tween system.
    bool held = false;
    /// Frame in which the tween was made; it first advances on the frame after.
    std::int64_t createdFrame = 0;
    /// The system that drives it and the target it is filed under there (null once it has left).
    TweenSystem* system = nullptr;
    const engine::Object* filedUnder = nullptr;

    /// Advances by `seconds`; returns the part of them left over once the tween has ended (0 while it runs).
    double Advance(double seconds);
    /// Stops the tween; with `complete` it first jumps to its end value and runs its completion action.
    void Kill(bool complete);
    bool IsFinished() const { return status == Status::Completed || status == Status::Killed; }
    Status GetStatus() const { return status; }
    /// Seconds spent since the start delay ended.
    double GetElapsed() const { return elapsed; }

private:
    bool TargetGone() const { return hasTarget && !target.IsAlive(); }
    void Begin();
    void Finish();
    void ApplyAt(double time);
    double TotalTime() const;

    Status status = Status::Waiting;
    double delayElapsed = 0.0;
    double elapsed = 0.0;
    std::size_t currentStep = 0;
};

} // namespace gamekit

/*
 * Advances one tween through its delay, its steps or progress, and its end. Advance is the normal
 * path, and Kill the early way out; both reach the end through Finish. Time that a tween does not
 * use is returned, so a chain can pass it to the next step and keep its length independent of the
 * frame rate.
 */
#include "gamekit/tween/TweenState.h"

#include <cmath>
#include <limits>

namespace gamekit
{

double TweenState::TotalTime() const
{
    if (pingPongCycles == 0)
        return duration;
    // Infinity is never reached by the elapsed time, so the tween loops until it is killed.
    if (pingPongCycles < 0)
        return std::numeric_limits<double>::infinity();
    return 2.0 * duration * pingPongCycles;
}

void TweenState::Begin()
{
    status = Status::Running;
    if (begin)
        begin();
}

void TweenState::ApplyAt(double time)
{
    if (!apply)
        return;
    // Guards the divisions below. An endless ping-pong of zero duration does get here and rests at
    // its start value.
    if (duration <= 0.0f)
    {
        apply(pingPongCycles == 0 ? 1.0f : 0.0f);
        return;
    }
    if (pingPongCycles == 0)
    {
        apply(ApplyEase(ease, static_cast<float>(time / duration)));
        return;
    }
    // One cycle is two legs. With a duration of 0.5, time 1.2 gives phase 0.2 and outward progress
    // 0.4; time 1.7 gives phase 0.7, return progress 0.4 and, if linear, 0.6 applied.
    const double phase = std::fmod(time, 2.0 * duration);
    if (phase < duration)
        apply(ApplyEase(ease, static_cast<float>(phase / duration)));
    else
        apply(1.0f - ApplyEase(returnEase, static_cast<float>((phase - duration) / duration)));
}

void TweenState::Finish()
{
    if (apply)
        apply(pingPongCycles == 0 ? ApplyEase(ease, 1.0f) : 1.0f - ApplyEase(returnEase, 1.0f));
    // Set before the action runs, so a Kill from inside it finds the tween finished and does
    // nothing.
    status = Status::Completed;
    if (complete)
    {
        // The action may start new tweens or drop the last handle to this one: keep it alive.
        const std::function<void()> action = std::move(complete);
        complete = nullptr;
        action();
    }
}

double TweenState::Advance(double seconds)
{
    if (IsFinished())
        return seconds;
    if (TargetGone())
    {
        status = Status::Killed;
        return 0.0;
    }
    if (status == Status::Waiting)
    {
        if (delayElapsed + seconds + TIME_EPSILON < delay)
        {
            delayElapsed += seconds;
            return 0.0;
        }
        // Only the time beyond the delay counts: with 0.02 s left to wait and a 0.05 s frame, the
        // tween starts with 0.03 s.
        seconds = std::max(0.0, seconds - (delay - delayElapsed));
        delayElapsed = delay;
        Begin();
        // The begin closure may itself have ended the tween or destroyed its target.
        if (IsFinished() || TargetGone())
        {
            status = status == Status::Completed ? status : Status::Killed;
            return 0.0;
        }
    }
    if (isChain)
    {
        // Several short steps can finish in one frame, each starting with the seconds the last one
        // left over.
        while (currentStep < steps.size())
        {
            const std::shared_ptr<TweenState> step = steps[currentStep];
            seconds = step->Advance(seconds);
            if (status == Status::Killed)
                return 0.0; // killed from inside a step's action
            if (!step->IsFinished())
                return 0.0;
            if (step->GetStatus() == Status::Killed)
            {
                // A step whose target vanished takes the rest of the chain with it, completion included.
                Kill(false);
                return 0.0;
            }
            ++currentStep;
        }
        Finish();
        return seconds;
    }
    elapsed += seconds;
    const double total = TotalTime();
    if (elapsed + TIME_EPSILON >= total)
    {
        const double leftover = std::max(0.0, elapsed - total);
        elapsed = total;
        Finish();
        return leftover;
    }
    ApplyAt(elapsed);
    return 0.0;
}

void TweenState::Kill(bool completeNow)
{
    if (IsFinished())
        return;
    if (isChain)
    {
        if (completeNow)
        {
            // Every remaining step jumps to its end in order, as if time had run out.
            for (; currentStep < steps.size(); ++currentStep)
                steps[currentStep]->Kill(true);
        }
        else
        {
            for (; currentStep < steps.size(); ++currentStep)
                steps[currentStep]->Kill(false);
        }
    }
    if (completeNow && !TargetGone())
    {
        // The start values must be read first, since apply blends from them.
        if (status == Status::Waiting)
            Begin();
        if (!isChain)
            elapsed = TotalTime();
        Finish();
        return;
    }
    status = Status::Killed;
}

} // namespace gamekit

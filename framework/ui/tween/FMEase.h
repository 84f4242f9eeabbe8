#pragma once

namespace KorvelFramework
{

/// The easings of the framework's own tweens (the dialogs' scale animation), as curves of t in 0..1.
enum class FMEase : int
{
    Linear = 0,
    SineIn,
    SineOut,
    BackIn,
    BackOut,
};

/// The eased value of t (clamped to 0..1); 0 at t = 0 and 1 at t = 1 for every easing.
float EvaluateEase(FMEase ease, float t);

} // namespace KorvelFramework

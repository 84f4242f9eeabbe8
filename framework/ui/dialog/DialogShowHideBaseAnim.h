#pragma once

#include <functional>

#include "engine/core/Component.h"

namespace base
{
class FieldReader;
} // namespace base

namespace KorvelFramework
{

/// Base of the show and hide animations on a dialog's root object. The dialog collects them at its
/// Init: the first one tells it when its show animation has ended, and closing waits for the one with the
/// longest out-duration. The base animates nothing.
class DialogShowHideBaseAnim : public engine::Component
{
public:
    /// Seconds of the show animation.
    float durationIn = 0.4f;
    /// Seconds of the hide animation.
    float durationOut = 0.3f;
    /// Run once when the show animation ends (the dialog's ShowAnimEnd); cleared after it ran.
    std::function<void()> _showAnimEnd;

    /// Plays the show animation, then runs `ac` (the base does nothing).
    virtual void ShowWithAnim(std::function<void()> ac);
    /// Plays the hide animation, then runs `ac` (the base does nothing, and never runs `ac`).
    virtual void CloseWithAnim(std::function<void()> ac);
    /// Runs `_showAnimEnd` once and clears it.
    void ShowAnimEnd();

    /// Reads "durationIn" and "durationOut".
    static void ReadFields(DialogShowHideBaseAnim& anim, base::FieldReader& fields);
};

} // namespace KorvelFramework

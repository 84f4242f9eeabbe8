#pragma once

#include "engine/core/Component.h"

namespace base
{
class FieldReader;
} // namespace base

namespace KorvelFramework
{

/// Makes a dialog's rest scale follow the framework's reference resolution, and keeps the whole dialog
/// on screen: when its rectangle would not fit the canvas it is put on (a portrait panel on a phone
/// turned to landscape), the rest scale shrinks until it does, with a small margin.
class DialogFix : public engine::Component
{
public:
    /// Share of the canvas a dialog may fill at most, on each axis.
    static constexpr float FIT_SHARE = 0.96f;

    /// The rest scale: the reference-resolution scale, times the shrink (at most 1) that fits the dialog,
    /// drawn at that scale, into the canvas.
    float GetScale() const;
    /// The reference-resolution scale alone: max(x / 1920, y / 1080) for a landscape reference (x > y),
    /// else max(x / 1080, y / 1920); 1 for the default 1920 x 1080.
    static float GetReferenceScale();
    /// Sets the local scale to GetScale() unless a scale animation owns the scale.
    void SetScale();

    static void ReadFields(DialogFix& fix, base::FieldReader& fields);

protected:
    void OnCreate() override;
    /// Fits again when the canvas changed size (the phone turned) and no animation owns the scale.
    void OnLateUpdate() override;

private:
    float FitScale() const;
    bool HasScaleAnim() const;

    float appliedScale = -1.0f;
};

} // namespace KorvelFramework

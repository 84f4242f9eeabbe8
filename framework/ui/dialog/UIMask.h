#pragma once

#include "engine/core/Component.h"

namespace base
{
class FieldReader;
} // namespace base

namespace KorvelFramework
{

/// Marks the full-screen mask object ("Widgets/CW_UIMask") that the dialog manager puts behind a dialog.
/// Its image swallows touches; for a ClickDisappear dialog the dialog listens to taps on it.
class UIMask : public engine::Component
{
public:
    /// Sets the mask's alpha to 0 (it does not animate; kept for screens that call it).
    void FadeIn(float time);
    /// Makes sure a canvas group is present (it does not animate either).
    void FadeOut(float time);

    static void ReadFields(UIMask& mask, base::FieldReader& fields);
};

} // namespace KorvelFramework

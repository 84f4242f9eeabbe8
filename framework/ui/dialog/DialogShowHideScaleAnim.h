#pragma once

#include "framework/ui/dialog/DialogShowHideBaseAnim.h"
#include "framework/ui/tween/FMTween.h"

namespace KorvelFramework
{

/// Pops a dialog in from scale 0 to its rest scale when it is shown, and shrinks it back to 0 when it
/// closes. The rest scale is DialogFix's when the object carries one, else 1.
class DialogShowHideScaleAnim : public DialogShowHideBaseAnim
{
public:
    FMEase _showEase = FMEase::BackOut;
    FMEase _hideEase = FMEase::BackIn;

    DialogShowHideScaleAnim();

    /// See DialogShowHideBaseAnim::ShowWithAnim.
    void ShowWithAnim(std::function<void()> ac) override;
    /// See DialogShowHideBaseAnim::CloseWithAnim.
    void CloseWithAnim(std::function<void()> ac) override;
    /// True while a show or hide tween runs.
    bool IsAnimating() const { return _twn.IsSet() && animating; }
    /// The scale the dialog shows at rest.
    float GetRestScale() const { return _oldScale; }

    /// Reads the base's fields.
    static void ReadFields(DialogShowHideScaleAnim& anim, base::FieldReader& fields);

protected:
    void OnEnable() override;
    void OnDestroy() override;

private:
    float RestScale() const;
    void Start(float from, float to, float duration, FMEase ease, std::function<void()> ac);

    FMTween::Handle _twn;
    float _oldScale = 1.0f;
    bool animating = false;
};

} // namespace KorvelFramework

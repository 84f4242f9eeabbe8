/*
 * Tweens the local scale between 0 and the rest scale. Enabling the component starts the show
 * tween, whose completion runs ShowAnimEnd; closing runs the reverse. Both go through Start and
 * share one handle, so a new tween replaces the running one.
 */
#include "framework/ui/dialog/DialogShowHideScaleAnim.h"

#include "engine/core/SceneObject.h"
#include "framework/ui/dialog/DialogFix.h"

namespace KorvelFramework
{

DialogShowHideScaleAnim::DialogShowHideScaleAnim()
{
    durationIn = 0.4f;
    durationOut = 0.3f;
}

void DialogShowHideScaleAnim::OnEnable()
{
    ShowWithAnim([this] { ShowAnimEnd(); });
}

// The completion lambda captures this, so the tween must not outlive the component.
void DialogShowHideScaleAnim::OnDestroy() { FMTween::Kill(_twn); }

float DialogShowHideScaleAnim::RestScale() const
{
    if (const DialogFix* fix = GetSceneObject().GetComponent<DialogFix>())
        return fix->GetScale();
    return 1.0f;
}

void DialogShowHideScaleAnim::ShowWithAnim(std::function<void()> ac)
{
    _oldScale = RestScale();
    Start(0.0f, _oldScale, durationIn, _showEase, std::move(ac));
}

void DialogShowHideScaleAnim::CloseWithAnim(std::function<void()> ac)
{
    _oldScale = RestScale();
    Start(_oldScale, 0.0f, durationOut, _hideEase, std::move(ac));
}

void DialogShowHideScaleAnim::Start(float from, float to, float duration, FMEase ease, std::function<void()> ac)
{
    FMTween::Kill(_twn);
    // Jumps to the start value, so closing halfway through the show begins at the full rest scale.
    GetTransform().SetLocalScale(glm::vec3(from));
    animating = true;
    _twn = FMTween::Scale(*this, GetTransform(), glm::vec3(to), duration, ease, [this, ac = std::move(ac)] {
        // Cleared first, so IsAnimating() is already false inside ac.
        animating = false;
        if (ac)
            ac();
    });
}

void DialogShowHideScaleAnim::ReadFields(DialogShowHideScaleAnim& anim, base::FieldReader& fields)
{
    DialogShowHideBaseAnim::ReadFields(anim, fields);
}

} // namespace KorvelFramework

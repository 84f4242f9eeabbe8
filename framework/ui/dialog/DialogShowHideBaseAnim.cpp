/*
 * Supplies show and hide calls that do nothing, plus a one-shot end callback for subclasses.
 */
#include "framework/ui/dialog/DialogShowHideBaseAnim.h"

#include "base/FieldReader.h"

namespace KorvelFramework
{

void DialogShowHideBaseAnim::ShowWithAnim(std::function<void()> /*ac*/) {}

void DialogShowHideBaseAnim::CloseWithAnim(std::function<void()> /*ac*/) {}

void DialogShowHideBaseAnim::ShowAnimEnd()
{
    // Emptied before the call, so the callback may store a new _showAnimEnd without it being wiped
    // afterwards.
    std::function<void()> action = std::move(_showAnimEnd);
    _showAnimEnd = nullptr;
    if (action)
        action();
}

void DialogShowHideBaseAnim::ReadFields(DialogShowHideBaseAnim& anim, base::FieldReader& fields)
{
    anim.durationIn = fields.Float("durationIn", anim.durationIn);
    anim.durationOut = fields.Float("durationOut", anim.durationOut);
}

} // namespace KorvelFramework

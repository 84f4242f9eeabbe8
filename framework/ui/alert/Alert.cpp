#include "framework/ui/alert/Alert.h"

#include <algorithm>

#include "base/FieldReader.h"
#include "engine/core/Device.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Animator.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiImage.h"
#include "framework/core/utility/UIUtil.h"

namespace KorvelFramework
{
namespace
{
// Room above and below the text inside the background, in canvas units.
constexpr float TEXT_MARGIN = 28.0f;

engine::Routine DestroyAfter(float seconds, engine::SceneObject* object)
{
    co_await engine::WaitSecondsRealtime{seconds};
    engine::SceneObject::Destroy(object);
}
} // namespace

void Alert::OnCreate()
{
    Dialog::OnCreate();
    _bgImage = GetCompoentWithPath<engine::UiImage>("AlertBg");
    _messageText = GetCompoentWithPath<engine::Label>("AlertBg/MessgaeText");
    _animator = GetSceneObject().GetComponent<engine::Animator>();
}

float Alert::BackgroundWidth(float textWidth, int screenWidth)
{
    if (textWidth < MIN_WIDTH)
        return MIN_WIDTH;
    return std::min(textWidth, MAX_SCREEN_SHARE * static_cast<float>(screenWidth));
}

void Alert::SetMessage(const std::string& message)
{
    if (!_messageText)
        return;
    _messageText->SetText(message);
    if (!_bgImage)
        return;
    engine::SceneObject& background = _bgImage->GetSceneObject();
    // The rule sizes the text's area; the background adds the label's margins around it, so a text
    // that fits the rule stays on one line.
    const float margins = std::max(0.0f, -_messageText->GetRect().GetSizeDelta().x);
    const float width = BackgroundWidth(_messageText->GetPreferredWidth(), engine::Device::ScreenWidth());
    Utility::UIUtil::SetWidth(background, width + margins);
    // The label stretches with the background; a text that wraps makes the background taller.
    const float textHeight = _messageText->GetPreferredHeight();
    const float height = std::max(Utility::UIUtil::GetHeight(background), textHeight + 2.0f * TEXT_MARGIN);
    Utility::UIUtil::SetHeight(background, height);
}

void Alert::CloseToast()
{
    if (closingToast)
        return;
    closingToast = true;
    float length = 0.0f;
    if (_animator && _animator->Play(OUT_STATE))
        if (const auto& controller = _animator->GetController())
            if (const auto* state = controller->FindState(OUT_STATE))
                length = state->length;
    if (length <= 0.0f)
    {
        engine::SceneObject::Destroy(&GetSceneObject());
        return;
    }
    StartRoutine(DestroyAfter(length, &GetSceneObject()));
}

engine::Label* Alert::GetMessageLabel() const { return _messageText.Get(); }

void Alert::ReadFields(Alert& alert, base::FieldReader& fields) { Dialog::ReadFields(alert, fields); }

} // namespace KorvelFramework

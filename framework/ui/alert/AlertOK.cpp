#include "framework/ui/alert/AlertOK.h"

#include "base/FieldReader.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiImage.h"

namespace KorvelFramework
{

void AlertOK::OnCreate()
{
    Dialog::OnCreate();
    titleBG = GetCompoentWithPath<engine::UiImage>("TitleBg");
    titleText = GetCompoentWithPath<engine::Label>("TitleBg/TitleText");
    messageText = GetCompoentWithPath<engine::Label>("MessageText");
    okBtn = GetCompoentWithPath<engine::Button>("OkBtn");
    okBtn1 = GetCompoentWithPath<engine::Button>("OkBtn1");
    cancelBtn = GetCompoentWithPath<engine::Button>("CancelBtn");
    // The buttons are children of the box and go with it, so their subscriptions need no undoing.
    if (okBtn)
        okBtn->onClick.Subscribe([this] { OnOkBtnClick(); });
    if (okBtn1)
        okBtn1->onClick.Subscribe([this] { OnOkBtn1Click(); });
    if (cancelBtn)
        cancelBtn->onClick.Subscribe([this] { OnCancelBtnClick(); });
}

void AlertOK::ShowAlertOK(const std::string& message)
{
    if (okBtn)
        okBtn->GetSceneObject().SetActive(true);
    if (okBtn1)
        okBtn1->GetSceneObject().SetActive(false);
    if (cancelBtn)
        cancelBtn->GetSceneObject().SetActive(false);
    if (messageText)
        messageText->SetText(message);
}

void AlertOK::ShowAlertAndCancel(const std::string& message)
{
    if (okBtn)
        okBtn->GetSceneObject().SetActive(false);
    if (okBtn1)
        okBtn1->GetSceneObject().SetActive(true);
    if (cancelBtn)
        cancelBtn->GetSceneObject().SetActive(true);
    if (messageText)
        messageText->SetText(message);
}

// This sets the visibility rather than asking for it. The title text sits below the background in
// the hierarchy, so it appears and disappears with it.
void AlertOK::IsShowTitle(bool b)
{
    if (titleBG)
        titleBG->GetSceneObject().SetActive(b);
}

void AlertOK::SetTitleText(const std::string& s)
{
    if (titleText)
        titleText->SetText(s);
}

// Only the first child is looked at; a button without children, or whose first child has no Label,
// is left as it is.
void AlertOK::SetButtonLabel(engine::Button* button, const std::string& text)
{
    if (!button)
        return;
    const auto& children = button->GetTransform().GetChildren();
    if (children.empty())
        return;
    if (auto* label = children.front()->GetSceneObject().GetComponent<engine::Label>())
        label->SetText(text);
}

// Both get the text because the mode decides which of them shows; the call therefore works before
// or after the Show methods.
void AlertOK::SetOKBtnTitle(const std::string& s)
{
    SetButtonLabel(okBtn1.Get(), s);
    SetButtonLabel(okBtn.Get(), s);
}

void AlertOK::SetCancelBtnTitle(const std::string& s) { SetButtonLabel(cancelBtn.Get(), s); }

void AlertOK::OnOkBtnClick()
{
    Result = UIResult::OK;
    Close(true);
}

void AlertOK::OnOkBtn1Click()
{
    Result = UIResult::OK;
    Close(true);
}

void AlertOK::OnCancelBtnClick()
{
    Result = UIResult::Cancel;
    Close(true);
}

void AlertOK::ReadFields(AlertOK& alert, base::FieldReader& fields) { Dialog::ReadFields(alert, fields); }

} // namespace KorvelFramework

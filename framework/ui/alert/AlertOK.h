#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "framework/ui/dialog/Dialog.h"

namespace base
{
class FieldReader;
} // namespace base

namespace engine
{
class Button;
class Label;
class UiImage;
} // namespace engine

namespace KorvelFramework
{

/// The message box ("Widgets/CW_LSAlertOK", "Widgets/CW_PAlertOK"): a message with one OK button, or
/// with OK and Cancel. A dialog of the dialog manager on the alert canvas; its buttons set Result (OK or
/// Cancel) and close it. Parts: "TitleBg" (image) with "TitleBg/TitleText", "MessageText", and the
/// buttons "OkBtn" (the one-button box), "OkBtn1" and "CancelBtn" (the pair), each with its label as
/// first child.
class AlertOK : public Dialog
{
public:
    engine::Ref<engine::UiImage> titleBG;
    engine::Ref<engine::Label> titleText;
    engine::Ref<engine::Label> messageText;
    engine::Ref<engine::Button> okBtn;
    engine::Ref<engine::Button> okBtn1;
    engine::Ref<engine::Button> cancelBtn;

    /// One button: OkBtn shown, the pair hidden, the message set.
    virtual void ShowAlertOK(const std::string& message);
    /// Two buttons: the pair shown, OkBtn hidden, the message set.
    virtual void ShowAlertAndCancel(const std::string& message);
    /// Shows or hides the title.
    virtual void IsShowTitle(bool b);
    virtual void SetTitleText(const std::string& s);
    /// Sets the label of both OK buttons.
    virtual void SetOKBtnTitle(const std::string& s);
    virtual void SetCancelBtnTitle(const std::string& s);

    /// Result OK, then Close(true).
    void OnOkBtnClick();
    void OnOkBtn1Click();
    /// Result Cancel, then Close(true).
    void OnCancelBtnClick();

    static void ReadFields(AlertOK& alert, base::FieldReader& fields);

protected:
    void OnCreate() override;

private:
    static void SetButtonLabel(engine::Button* button, const std::string& text);
};

} // namespace KorvelFramework

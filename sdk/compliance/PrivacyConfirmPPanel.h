#pragma once

#include "engine/core/Ref.h"
#include "framework/ui/dialog/Dialog.h"

namespace base
{
class FieldReader;
} // namespace base

namespace engine
{
class Button;
} // namespace engine

namespace KorvelSDK
{

/// The confirmation after a declined consent: accept stores the consent and answers OK; decline
/// answers Cancel, on which the start-up chain asks the platform to quit the game. Parts:
/// "CancelBtn", "OKBtn".
class PrivacyConfirmPPanel : public KorvelFramework::Dialog
{
public:
    engine::Ref<engine::Button> _cancelBtn;
    engine::Ref<engine::Button> _okBtn;

    void OnCancelBtnClick();
    void OnOkBtnClick();

    static void ReadFields(PrivacyConfirmPPanel& panel, base::FieldReader& fields);

protected:
    void OnCreate() override;
};

} // namespace KorvelSDK

#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "framework/core/RoutineHandle.h"
#include "framework/ui/dialog/Dialog.h"

namespace base
{
class FieldReader;
} // namespace base

namespace engine
{
class Button;
class Label;
class ScrollView;
} // namespace engine

namespace KorvelSDK
{

/// The age notice: the text "SDKLanguage/Age_<language>" with the platform's age in place of
/// "##AGE##", in a scroll view, written again in the new language when the language changes.
/// Parts: "CloseBtn", "ScrollView" with "ScrollView/Content/ContentText".
class AgePanel : public KorvelFramework::Dialog
{
public:
    static constexpr const char* AGE_PLACEHOLDER = "##AGE##";

    engine::Ref<engine::Button> _closeBtn;
    engine::Ref<engine::ScrollView> _scrollRect;
    engine::Ref<engine::Label> _contentText;

    /// Loads the notice in the current language and fills in the age.
    void SetData();
    void OnCloseBtnClick();

    /// `text` with every "##AGE##" replaced by `age` in decimal.
    static std::string FillAge(std::string text, int age);

    static void ReadFields(AgePanel& panel, base::FieldReader& fields);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    void FitContent();

    KorvelFramework::RoutineHandle fit;
    engine::Subscription languageChanged;
};

} // namespace KorvelSDK

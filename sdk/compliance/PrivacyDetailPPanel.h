#pragma once

#include <any>
#include <string>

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

/// The privacy policy: the text downloaded from the data server in a scroll view. A failed download
/// leaves the authored text; a text that arrives after the screen began to close is dropped. Parts:
/// "OKBtn", "ScrollView" with "ScrollView/Content/ContentText".
class PrivacyDetailPPanel : public KorvelFramework::Dialog
{
public:
    /// Attempts of the download (it retries).
    static constexpr int DOWNLOAD_ATTEMPTS = 3;

    engine::Ref<engine::Button> _okBtn;
    engine::Ref<engine::Label> _contentText;
    engine::Ref<engine::ScrollView> _scrollRect;
    /// The running download, or the delayed fitting of the content after it.
    KorvelFramework::RoutineHandle _requestRoutine;

    /// The dialog's own initialisation, then SetData(PrivacyPanel::PrivacyUrl()).
    void Init(const std::any& param) override;
    /// Stops a running download of this screen and starts fetching `url`.
    void SetData(const std::string& url);
    /// The same as SetData.
    void LoadCustom(const std::string& url);
    void OnOkBtnClick();
    /// Stops the download first: nothing lands on a closing screen.
    void Close(bool _anim = true) override;

    static void ReadFields(PrivacyDetailPPanel& panel, base::FieldReader& fields);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void ShowText(const std::string& text);
    void FitContent();
};

} // namespace KorvelSDK

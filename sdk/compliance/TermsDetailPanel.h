#pragma once

#include <any>
#include <array>
#include <memory>

#include "engine/core/Ref.h"
#include "framework/ui/dialog/Dialog.h"

namespace base
{
class FieldReader;
} // namespace base

namespace engine
{
class Button;
class ScrollView;
class Texture;
} // namespace engine

namespace KorvelSDK
{

/// The user agreement: three pages downloaded from the data server, stacked top to bottom in a scroll
/// view in page order whatever order they arrive in. A missing page leaves its place empty; pages that
/// arrive after the screen began to close are dropped. Parts: "OKBtn", "ScrollView" whose content holds
/// the pages' raw images as its first three children.
class TermsDetailPanel : public KorvelFramework::Dialog
{
public:
    static constexpr int PAGE_COUNT = 3;

    engine::Ref<engine::Button> _okBtn;
    engine::Ref<engine::ScrollView> _scrollRect;

    /// The dialog's own initialisation, then SetData().
    void Init(const std::any& param) override;
    /// Requests the three pages, cached neither in memory nor on disk.
    void SetData();
    void OnOkBtnClick();

    /// The content's height: the sum of the pages that have arrived.
    float ContentHeight() const { return h; }

    static void ReadFields(TermsDetailPanel& panel, base::FieldReader& fields);

protected:
    void OnCreate() override;

private:
    void ShowPage(int index, const std::shared_ptr<engine::Texture>& texture);
    void StackPages();

    float h = 0.0f;
    std::array<float, PAGE_COUNT> pageHeights{};
};

} // namespace KorvelSDK

/*
 * Downloads the pages of the agreement and lays them out as they come in. Init leads to SetData,
 * which sends one request per page; each answer reaches ShowPage, which sizes that page, adds its
 * height to the total and has StackPages place all pages anew. `h` and `pageHeights` carry the
 * layout between answers.
 */
#include "sdk/compliance/TermsDetailPanel.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiRect.h"
#include "framework/core/http/HttpManager.h"
#include "framework/core/utility/Debug.h"
#include "framework/core/utility/UIUtil.h"
#include "framework/ui/assets/ImageLoder.h"
#include "sdk/compliance/PrivacyPanel.h"

namespace KorvelSDK
{

void TermsDetailPanel::OnCreate()
{
    Dialog::OnCreate();
    _okBtn = GetCompoentWithPath<engine::Button>("OKBtn");
    _scrollRect = GetCompoentWithPath<engine::ScrollView>("ScrollView");
    if (_okBtn)
        _okBtn->onClick.Subscribe([this] { OnOkBtnClick(); });
}

void TermsDetailPanel::Init(const std::any& param)
{
    Dialog::Init(param);
    SetData();
}

void TermsDetailPanel::SetData()
{
    // Both are cleared together because ShowPage adds to them; old heights would otherwise stretch
    // the content.
    h = 0.0f;
    pageHeights.fill(0.0f);
    KorvelFramework::ImageLoder& loader = KorvelFramework::HttpManager::Instance().GetImageLoder();
    // Addresses count pages from 1, while child indices and `pageHeights` count from 0, hence the
    // n - 1 in the callback.
    for (int n = 1; n <= PAGE_COUNT; ++n)
    {
        // The loader drops the answer once this screen is destroyed; ShowPage drops it while closing.
        loader.GetTexture(
            PrivacyPanel::AgreementUrl(n), this,
            [this, n](const std::shared_ptr<engine::Texture>& texture, const std::string&) { ShowPage(n - 1, texture); },
            false, false);
    }
}

void TermsDetailPanel::ShowPage(int index, const std::shared_ptr<engine::Texture>& texture)
{
    // A null texture leaves the page's height at 0, and the other pages are laid out without it.
    if (IsClosing() || !texture || !_scrollRect)
        return;
    engine::UiRect* content = _scrollRect->GetContent();
    if (!content)
        return;
    const auto& pages = content->GetTransform().GetChildren();
    if (index >= static_cast<int>(pages.size()))
    {
        KorvelFramework::Utility::Debug::LogSDK("TermsDetailPanel.ShowPage.fail: no child for page " +
                                                std::to_string(index + 1));
        return;
    }
    engine::SceneObject& page = pages[index]->GetSceneObject();
    auto* image = page.GetComponent<engine::RawImage>();
    if (!image)
        return;
    image->SetTexture(texture);
    const glm::vec2 size(static_cast<float>(texture->GetWidth()), static_cast<float>(texture->GetHeight()));
    KorvelFramework::Utility::UIUtil::SetSize(page, size);
    // With heights 1000, 800 and 1200 and page 3 arriving first, `h` is 1200 and page 3 sits at 0.
    // Page 1 makes it 2200 and moves page 3 to -1000; page 2 makes it 3000 and moves page 3 to
    // -1800.
    h += size.y;
    pageHeights[static_cast<std::size_t>(index)] = size.y;
    KorvelFramework::Utility::UIUtil::SetHeight(content->GetSceneObject(), h);
    StackPages();
}

// Uses the scroll view and its content unchecked, so it may be called only after tests like those
// in ShowPage.
void TermsDetailPanel::StackPages()
{
    // Each page sits below the pages before it that have arrived, so the order of arrival does not matter.
    const auto& pages = _scrollRect->GetContent()->GetTransform().GetChildren();
    float top = 0.0f;
    for (int i = 0; i < PAGE_COUNT && i < static_cast<int>(pages.size()); ++i)
    {
        if (auto* rect = pages[i]->GetSceneObject().GetComponent<engine::UiRect>())
        {
            glm::vec2 position = rect->GetAnchoredPosition();
            position.y = -top;
            rect->SetAnchoredPosition(position);
        }
        // Advances even when a child has no rectangle to move, so the pages after it keep their
        // offsets.
        top += pageHeights[static_cast<std::size_t>(i)];
    }
}

void TermsDetailPanel::OnOkBtnClick() { Close(true); }

void TermsDetailPanel::ReadFields(TermsDetailPanel& panel, base::FieldReader& fields) { Dialog::ReadFields(panel, fields); }

} // namespace KorvelSDK

/*
 * Opens the terms screen and checks how its three page pictures are loaded and stacked while their
 * answers come late, out of order, not at all, or after the screen has closed. Each page has its
 * own address and its own place in the scroll content. The content height is the sum of the pages
 * that have arrived, and a page's position follows from the heights of those above it. Answers
 * must be set before Open, which starts the loading.
 */
#include "sdk/compliance/TermsDetailPanel.h"

#include "engine/render/Texture.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/UiRect.h"
#include "framework/core/utility/UIUtil.h"
#include "framework/ui/dialog/DialogManager.h"
#include "tests/sdk/compliance/ComplianceFixture.h"

namespace KorvelSDK
{
namespace
{
using KorvelFramework::Utility::UIUtil;

class TermsDetailPanelTest : public sdktest::ComplianceFixture
{
protected:
    // A picture 128 wide and 128 tall. It differs from the real pages in both measures, so a test
    // can tell from the size which picture landed where.
    static std::string Avatar()
    {
        std::ifstream in(std::string(SINKHAVEN_SOURCE_DIR) + "/server/assets/images/avatar.png", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::string PagePath(int n) { return std::string(ASSETS) + "agreement_" + std::to_string(n) + ".jpg"; }
    engine::SceneObject& Page(int n) { return *Find("DialogCanvas/TermsDetailPanel/ScrollView/Content/Page" + std::to_string(n)); }
    engine::SceneObject& Content() { return *Find("DialogCanvas/TermsDetailPanel/ScrollView/Content"); }
    // The cast gives null when the dialog could not be made or is of another type, so callers
    // assert on the result before using it.
    TermsDetailPanel* Open()
    {
        return dynamic_cast<TermsDetailPanel*>(
            KorvelFramework::DialogManager::Instance().Create("SDKWidgets/Privacy/TermsDetailPPanel"));
    }
};

TEST_F(TermsDetailPanelTest, PagesArrivingThreeOneTwoLandInPageOrder)
{
    // Page 3 (a small picture) first, then 1, then 2.
    Documents().Set(PagePath(3), Avatar(), 200, 0);
    // The last argument delays the answer: 0 for page 3, 250 for page 1 and 500 for page 2 give
    // the order three, one, two.
    Server().Set(PagePath(1), Asset("agreement_1.jpg"), 200, 250);
    Server().Set(PagePath(2), Asset("agreement_2.jpg"), 200, 500);
    TermsDetailPanel* panel = Open();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(RunUntil([&] { return Page(3).GetComponent<engine::RawImage>()->GetTexture() != nullptr; }));
    EXPECT_EQ(Page(1).GetComponent<engine::RawImage>()->GetTexture(), nullptr);
    // Pages still on their way add nothing, so the content is as tall as the one small picture.
    EXPECT_FLOAT_EQ(UIUtil::GetHeight(Content()), 128.0f);
    Settle();
    RunFor(0.1);
    for (int n = 1; n <= 3; ++n)
        ASSERT_NE(Page(n).GetComponent<engine::RawImage>()->GetTexture(), nullptr) << n;
    EXPECT_EQ(Page(3).GetComponent<engine::RawImage>()->GetTexture()->GetWidth(), 128);
    // The served pages are 880 wide (the scroll view's width), 1530 and 1410 tall.
    EXPECT_EQ(Page(1).GetComponent<engine::RawImage>()->GetTexture()->GetHeight(), 1530);
    EXPECT_EQ(UIUtil::GetWidth(Page(1)), 880.0f);
    EXPECT_EQ(UIUtil::GetHeight(Page(3)), 128.0f);
    EXPECT_FLOAT_EQ(UIUtil::GetHeight(Content()), 1530.0f + 1410.0f + 128.0f);
    EXPECT_FLOAT_EQ(panel->ContentHeight(), 3068.0f);
    // Stacked in page order from the top.
    EXPECT_FLOAT_EQ(Page(1).GetComponent<engine::UiRect>()->GetAnchoredPosition().y, 0.0f);
    EXPECT_FLOAT_EQ(Page(2).GetComponent<engine::UiRect>()->GetAnchoredPosition().y, -1530.0f);
    // Positions run downwards as negative y: page 3 starts below 1530 + 1410 = 2940, although it
    // arrived first.
    EXPECT_FLOAT_EQ(Page(3).GetComponent<engine::UiRect>()->GetAnchoredPosition().y, -2940.0f);
}

TEST_F(TermsDetailPanelTest, AMissingPageLeavesItsPlaceEmptyAndOutOfTheHeight)
{
    // Only page 2 is replaced; pages 1 and 3 are served as usual.
    Documents().Set(PagePath(2), "", 404);
    ASSERT_NE(Open(), nullptr);
    Settle();
    RunFor(0.1);
    EXPECT_EQ(Page(2).GetComponent<engine::RawImage>()->GetTexture(), nullptr);
    EXPECT_FLOAT_EQ(UIUtil::GetHeight(Content()), 1530.0f + 1350.0f);
    // The missing page counts as height 0, so page 3 moves up to directly below page 1, at -1530
    // rather than -2940.
    EXPECT_FLOAT_EQ(Page(3).GetComponent<engine::UiRect>()->GetAnchoredPosition().y, -1530.0f);
}

TEST_F(TermsDetailPanelTest, PagesArrivingAfterTheScreenClosedAreDropped)
{
    for (int n = 1; n <= 3; ++n)
        Documents().Set(PagePath(n), Asset("agreement_1.jpg"), 200, 300);
    ASSERT_NE(Open(), nullptr);
    // Much shorter than the delay of 300 set above, so the screen closes while its pages are still
    // on the way.
    RunFor(0.05);
    ASSERT_TRUE(Tap("TermsDetailPanel/OKBtn"));
    EXPECT_FALSE(Shown("TermsDetailPanel"));
    Settle(); // the answers come to a screen that is gone: nothing happens
    RunFor(0.2);
    EXPECT_FALSE(Shown("TermsDetailPanel"));
}

} // namespace
} // namespace KorvelSDK

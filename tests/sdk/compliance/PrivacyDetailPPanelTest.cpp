/*
 * Checks the privacy policy screen on its own, without running the start-up chain: the server's
 * documents are registered, the dialog is created from its template, and the label is read before
 * and after the download. The cases cover a successful download, a server error and an answer that
 * is still under way when the screen closes. Documents must be called before Open, because it sets
 * the address the policy is fetched from.
 */
#include "sdk/compliance/PrivacyDetailPPanel.h"

#include "engine/ui/UiRect.h"
#include "framework/core/utility/UIUtil.h"
#include "framework/ui/dialog/DialogManager.h"
#include "tests/sdk/compliance/ComplianceFixture.h"

namespace KorvelSDK
{
namespace
{
using KorvelFramework::Utility::UIUtil;

class PrivacyDetailPPanelTest : public sdktest::ComplianceFixture
{
protected:
    PrivacyDetailPPanel* Open()
    {
        // The template is called PrivacyDetailPPanel, while the created object is found as
        // PrivacyDetailPanel. The cast gives null if the dialog is of another type.
        auto* dialog = KorvelFramework::DialogManager::Instance().Create("SDKWidgets/Privacy/PrivacyDetailPPanel");
        return dynamic_cast<PrivacyDetailPPanel*>(dialog);
    }
    engine::Label* Content() { return Find("DialogCanvas/PrivacyDetailPanel/ScrollView/Content/ContentText")->GetComponent<engine::Label>(); }
};

TEST_F(PrivacyDetailPPanelTest, TheDownloadedPolicyFillsTheScrollViewAndItsHeight)
{
    Documents();
    PrivacyDetailPPanel* panel = Open();
    ASSERT_NE(panel, nullptr);
    // Read before Settle, while the label still holds the template's own text.
    const std::string authored = Content()->GetText();
    Settle();
    EXPECT_EQ(Content()->GetText(), "Policy line one.\nPolicy line two.");
    // Guards the check above, which would prove nothing if the template already contained the
    // policy.
    EXPECT_NE(Content()->GetText(), authored);
    RunFor(0.2);
    engine::SceneObject& content = *Find("DialogCanvas/PrivacyDetailPanel/ScrollView/Content");
    // The scroll content is 20 units taller than the text needs: a preferred height of 300 must
    // give 320.
    EXPECT_FLOAT_EQ(UIUtil::GetHeight(content), Content()->GetPreferredHeight() + 20.0f);
    // A language change keeps the downloaded policy.
    KorvelFramework::LanguageManager::Instance().SetLanguage(KorvelFramework::SystemLanguage::ChineseSimplified);
    RunFor(0.1);
    EXPECT_EQ(Content()->GetText(), "Policy line one.\nPolicy line two.");
}

TEST_F(PrivacyDetailPPanelTest, AFailedDownloadKeepsTheAuthoredTextAndTheScreenUsable)
{
    Documents().Set(std::string(ASSETS) + "privacypolicy.txt", "", 500);
    ASSERT_NE(Open(), nullptr);
    const std::string authored = Content()->GetText();
    Settle();
    EXPECT_EQ(Content()->GetText(), authored);
    EXPECT_TRUE(Tap("PrivacyDetailPanel/OKBtn"));
    EXPECT_FALSE(Shown("PrivacyDetailPanel"));
}

TEST_F(PrivacyDetailPPanelTest, APolicyArrivingAfterTheScreenClosedIsDropped)
{
    // The last argument holds the answer back, so the request is still in flight after the 0.1
    // seconds below.
    Documents().Set(std::string(ASSETS) + "privacypolicy.txt", "late", 200, 300);
    ASSERT_NE(Open(), nullptr);
    RunFor(0.1);
    ASSERT_EQ(KorvelFramework::HttpManager::Instance().InFlightCount(), 1u);
    // Tap is not used because it also runs half a second, and the state right after the click
    // would be missed.
    Find("DialogCanvas/PrivacyDetailPanel/OKBtn")->GetComponent<engine::Button>()->onClick.Invoke();
    // Closing stops the download at once, while the hide animation still plays.
    EXPECT_EQ(KorvelFramework::HttpManager::Instance().InFlightCount(), 0u);
    EXPECT_NE(Content()->GetText(), "late");
    RunFor(0.6);
    EXPECT_FALSE(Shown("PrivacyDetailPanel"));
}

} // namespace
} // namespace KorvelSDK

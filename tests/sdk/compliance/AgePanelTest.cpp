/*
 * Puts the age badge and its notice through the real start-up chain: consent is stored first, the
 * login answer supplies the age setting, and the badge is then instantiated on the dialog canvas.
 * The tests check the picture, the click and the text that the click leads to. The notice can be
 * read only while its panel exists, since the lookup result is dereferenced without a check.
 */
#include "sdk/compliance/AgePanel.h"

#include "engine/core/ObjectTemplate.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiImage.h"
#include "framework/ui/dialog/DialogManager.h"
#include "sdk/compliance/AgeWidget.h"
#include "tests/sdk/compliance/ComplianceFixture.h"

namespace KorvelSDK
{
namespace
{
class AgePanelTest : public sdktest::ComplianceFixture
{
protected:
    // The badge on the dialog canvas, as a game screen would hold it, once the login data is in.
    engine::SceneObject* Badge(int ageAppropriate)
    {
        // The stored consent has to be there before the chain starts, or the chain would stop at
        // the consent screen.
        StoragerManager::Instance().SetInt("kv_isPrivacy", 1);
        StartChain(R"({"AgeAppropriate":)" + std::to_string(ageAppropriate) + "}");
        auto made = engine::Resources::LoadTemplate("SDKWidgets/Age/AgeWidget");
        engine::SceneObject* badge =
            made->Instantiate(KorvelFramework::DialogManager::Instance().GetDialogCanvas());
        Frames(2);
        return badge;
    }
    std::string Notice() { return Find("DialogCanvas/AgePanel/ScrollView/Content/ContentText")->GetComponent<engine::Label>()->GetText(); }
};

TEST_F(AgePanelTest, TheBadgeShowsTheAgePictureAndOpensTheNoticeWithTheAgeFilledIn)
{
    engine::SceneObject* badge = Badge(1); // 8 years; the template shows the 12 picture
    engine::SceneObject* picture = Find("DialogCanvas/AgeWidget/AgeImage");
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->IsActiveInHierarchy());
    // Textures are compared, not sprite objects, so two sprites over the same picture count as
    // equal.
    const auto shown = picture->GetComponent<engine::UiImage>()->GetSprite();
    const auto expected = KorvelFramework::LanguageManager::Instance().GetSprite("age8", true);
    ASSERT_TRUE(shown && expected);
    EXPECT_EQ(shown->GetTexture(), expected->GetTexture());
    // Goes through the button's event, so the link from button to handler is covered too; the next
    // test calls the handler directly.
    badge->GetComponent<AgeWidget>()->_ageBtn->onClick.Invoke();
    Frames(2);
    ASSERT_TRUE(Shown("AgePanel"));
    EXPECT_NE(Notice().find("8"), std::string::npos);
    EXPECT_EQ(Notice().find("##AGE##"), std::string::npos);
    ASSERT_TRUE(Tap("AgePanel/CloseBtn"));
    EXPECT_FALSE(Shown("AgePanel"));
}

TEST_F(AgePanelTest, AgeZeroHidesThePictureButTheNoticeStillOpensWithZero)
{
    engine::SceneObject* badge = Badge(0);
    ASSERT_TRUE(badge->GetComponent<AgeWidget>()->_ageImage);
    EXPECT_FALSE(badge->GetComponent<AgeWidget>()->_ageImage->GetSceneObject().IsActiveInHierarchy());
    badge->GetComponent<AgeWidget>()->OnAgeBtnClick();
    Frames(2);
    ASSERT_TRUE(Shown("AgePanel"));
    // The expected text is the whole English notice after the same replacement, so 0 must be
    // filled in like any other age.
    EXPECT_EQ(Notice(), AgePanel::FillAge(*engine::Resources::LoadText("SDKLanguage/Age_English"), 0));
    // Both placeholders must be replaced, not just the first.
    EXPECT_EQ(AgePanel::FillAge("a ##AGE## b ##AGE##", 16), "a 16 b 16");
}

} // namespace
} // namespace KorvelSDK

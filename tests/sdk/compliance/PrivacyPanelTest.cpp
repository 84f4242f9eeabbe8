/*
 * Follows the consent step of the start-up chain through its screens and checks where the
 * documents it offers are fetched from. The parameterised test taps through one sequence of
 * answers per case and compares the stored consent, the quit request and the end of the chain. The
 * remaining tests cover how document addresses are built and that reading the policy does not
 * count as an answer.
 */
#include "sdk/compliance/PrivacyPanel.h"

#include "tests/sdk/compliance/ComplianceFixture.h"

namespace KorvelSDK
{
namespace
{
class PrivacyPanelTest : public sdktest::ComplianceFixture
{
protected:
    void SetUp() override
    {
        ComplianceFixture::SetUp();
        KVEditorConfig::IsPrivacy = true;
    }
};

// One path through the consent screens and the state it must leave behind.
struct ConsentCase
{
    std::vector<const char*> taps; // in order, each on the screen then shown
    int stored;                    // "kv_isPrivacy" afterwards, -1 = absent
    bool quit;
    int completed;
};

class PrivacyChainTest : public PrivacyPanelTest, public ::testing::WithParamInterface<ConsentCase>
{
};

TEST_P(PrivacyChainTest, EveryAnswerOfTheConsentScreensLeadsWhereItShould)
{
    const ConsentCase& c = GetParam();
    StartChain(R"({"isprotocol":0})");
    ASSERT_TRUE(Shown("PrivacyPanel"));
    EXPECT_EQ(completed, 0) << "the chain waits for the consent";
    // Tap returns false when its screen is not there, so this loop also proves that each screen
    // follows the one before.
    for (const char* tap : c.taps)
        ASSERT_TRUE(Tap(tap)) << tap;
    EXPECT_FALSE(Shown("PrivacyPanel"));
    EXPECT_FALSE(Shown("PrivacyConfirmPanel"));
    EXPECT_EQ(Stored("kv_isPrivacy"), c.stored);
    EXPECT_EQ(engine::Application::IsQuitRequested(), c.quit);
    EXPECT_EQ(completed, c.completed);
    // The suffix comes from the step handler in StartChain. With completed at 0 the last entry
    // must be "Privacy failed"; with 1 it is "InitComplete".
    EXPECT_EQ(chain.back(), c.completed ? "InitComplete" : "Privacy failed");
    // The next start asks again only when nothing was stored.
    EXPECT_EQ(KV::SDK()->IsPrivacy(), c.stored != 1);
}

// Declining the first screen is not final: it opens a confirmation, where OK still stores consent.
// Only declining both requests a quit, and then nothing is stored, so the question comes back.
INSTANTIATE_TEST_SUITE_P(
    Answers, PrivacyChainTest,
    ::testing::Values(ConsentCase{{"PrivacyPanel/OKBtn"}, 1, false, 1},
                      ConsentCase{{"PrivacyPanel/CancelBtn", "PrivacyConfirmPanel/OKBtn"}, 1, false, 1},
                      ConsentCase{{"PrivacyPanel/CancelBtn", "PrivacyConfirmPanel/CancelBtn"}, -1, true, 0}));

TEST_F(PrivacyPanelTest, DocumentAddressesFollowTheDataServerAndTheCustomAddress)
{
    KorvelFramework::FrameworkConfig::DataUrl = "https://data.example/";
    EXPECT_EQ(PrivacyPanel::PrivacyUrl(), "https://data.example/comm/company/korvel/app/src/main/assets/privacypolicy.txt");
    EXPECT_EQ(PrivacyPanel::AgreementUrl(2), "https://data.example/comm/company/korvel/app/src/main/assets/agreement_2.jpg");
    // The company name fills one path segment, so "harbour" takes the place of "korvel" and the
    // rest stays the same.
    SDKConfig::CompanyName = "harbour";
    EXPECT_EQ(PrivacyPanel::AgreementUrl(1), "https://data.example/comm/company/harbour/app/src/main/assets/agreement_1.jpg");
    // A custom address is used whole; neither the data server nor the company name set above shows
    // up in it.
    SDKConfig::CustomPrivacy = "https://legal.example/p.txt";
    EXPECT_EQ(PrivacyPanel::PrivacyUrl(), "https://legal.example/p.txt");
}

TEST_F(PrivacyPanelTest, ThePolicyComesFromTheCustomAddressAloneWhenOneIsSet)
{
    StartChain(R"({"isprotocol":0})");
    Server().Set("/legal/custom.txt", "Custom policy text.");
    // Set after the chain has started but before the tap, because the address is needed only when
    // the policy is opened.
    SDKConfig::CustomPrivacy = Server().Base() + "legal/custom.txt";
    ASSERT_TRUE(Tap("PrivacyPanel/PrivacyBtn"));
    Settle();
    RunFor(0.3);
    auto* text = Find("DialogCanvas/PrivacyDetailPanel/ScrollView/Content/ContentText");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetComponent<engine::Label>()->GetText(), "Custom policy text.");
    // A single request to the custom address and none to the default one shows that the default is
    // not tried first.
    EXPECT_EQ(Server().RequestsTo("/legal/custom.txt").size(), 1u);
    EXPECT_TRUE(Server().RequestsTo(std::string(ASSETS) + "privacypolicy.txt").empty());
    // Reading a document leaves the consent screen waiting under it.
    ASSERT_TRUE(Tap("PrivacyDetailPanel/OKBtn"));
    EXPECT_FALSE(Shown("PrivacyDetailPanel"));
    EXPECT_TRUE(Shown("PrivacyPanel"));
    EXPECT_EQ(completed, 0);
}

} // namespace
} // namespace KorvelSDK

/*
 * Checks that host calls are refused outside their host, and that a subsidy is looked up by price
 * once it has been granted.
 */
#include "sdk/platform/KSUtil.h"

#include "tests/sdk/SdkFixture.h"

namespace KorvelSDK
{
namespace
{
class KSUtilTest : public sdktest::SdkFixture
{
protected:
    // Dropping the instance here keeps a granted subsidy from reaching the next test.
    void TearDown() override
    {
        KSUtil::Shutdown();
        SdkFixture::TearDown();
    }
};

TEST_F(KSUtilTest, HostCallsFailOutsideTheHost)
{
    std::vector<std::string> failures;
    const auto fail = [&](int code, const std::string& text) { failures.push_back(std::to_string(code) + " " + text); };
    KSUtil::Instance().CheckCommonUse(nullptr, fail);
    KSUtil::Instance().AddShortcut(nullptr, fail);
    EXPECT_EQ(failures, (std::vector<std::string>{"0 is not KORVEL_KS", "0 is not KORVEL_KS"}));
}

TEST_F(KSUtilTest, SubsidyLevelsAreFoundByPriceOverTen)
{
    KSUtil& util = KSUtil::Instance();
    EXPECT_FALSE(util.HasSubsidy());
    EXPECT_FALSE(util.SubsidyInfo(6000));
    util.TestHasSubsidy();
    EXPECT_TRUE(util.HasSubsidy());
    ASSERT_TRUE(util.SubsidyInfo(6000));
    // 6000 and 6009 both give 600 when divided by ten in whole numbers, so they find the same
    // level; 600 gives 60 and finds none.
    EXPECT_EQ(util.SubsidyInfo(6009)->subsidyAfterMoney, 10);
    EXPECT_FALSE(util.SubsidyInfo(600));
    // The grant is tried again on a fresh instance and stays without effect, so the mark that it
    // was used outlives the instance.
    KSUtil::Shutdown();
    KSUtil::Instance().TestHasSubsidy(); // once per installation
    EXPECT_FALSE(KSUtil::Instance().HasSubsidy());
}
} // namespace
} // namespace KorvelSDK

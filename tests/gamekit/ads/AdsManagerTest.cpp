/*
 * Checks how the outcome of a rewarded video reaches the caller: through the installed handler, or
 * as an immediate failure when there is none. The handlers are static on AdsManager, so the
 * fixture sets them before each test and clears them afterwards, while callbacks append to its two
 * vectors for comparison.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gamekit/ads/AdsManager.h"

namespace gamekit
{
namespace
{

class AdsManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AdsManager::SetRewardedVideoHandler(nullptr);
        AdsManager::SetErrorMessageHandler([this](const std::string& message)
                                           { messages.push_back(message); });
    }
    void TearDown() override
    {
        AdsManager::SetRewardedVideoHandler(nullptr);
        // The handler captures this fixture, which dies with its test, so it must not stay
        // installed.
        AdsManager::SetErrorMessageHandler(nullptr);
    }
    std::vector<std::string> messages;
    std::vector<bool> results;
};

TEST_F(AdsManagerTest, WithoutAHandlerTheVideoFailsAtOnce)
{
    AdsManager::ShowRewardBasedVideo([this](bool watched) { results.push_back(watched); });
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_EQ(messages.size(), 1u);
    AdsManager::ShowRewardBasedVideo([this](bool watched) { results.push_back(watched); }, false);
    EXPECT_EQ(messages.size(), 1u); // no message when not asked for
}

TEST_F(AdsManagerTest, TheSdkAnswerDecidesAndOnlyTheFirstAnswerCounts)
{
    std::function<void()> succeed;
    std::function<void()> fail;
    AdsManager::SetRewardedVideoHandler(
        [&](std::function<void()> onSuccess, std::function<void()> onFailure)
        {
            // Keeping both callbacks lets the test answer after ShowRewardBasedVideo has returned,
            // and answer twice.
            succeed = std::move(onSuccess);
            fail = std::move(onFailure);
        });
    AdsManager::ShowRewardBasedVideo([this](bool watched) { results.push_back(watched); });
    EXPECT_TRUE(results.empty()); // the video is still playing
    succeed();
    fail(); // a late second answer
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_TRUE(messages.empty());

    // The handler is still installed and stores fresh callbacks, so the next fail() answers this
    // second request.
    AdsManager::ShowRewardBasedVideo([this](bool watched) { results.push_back(watched); });
    fail();
    EXPECT_EQ(results, (std::vector<bool>{true, false}));
    EXPECT_EQ(messages.size(), 1u);
}

} // namespace
} // namespace gamekit

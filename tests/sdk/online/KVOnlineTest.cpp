#include <gtest/gtest.h>

#include "sdk/core/KV.h"
#include "sdk/online/DataAnalytics.h"
#include "sdk/online/FerncrestBI.h"
#include "sdk/online/GravityEngine.h"
#include "sdk/online/OnlineServices.h"
#include "sdk/online/RankManager.h"

namespace KorvelSDK
{
namespace
{

TEST(KVOnline, TheFacadeHandsOutTheOnlineServicesOfTheSession)
{
    EXPECT_EQ(&KV::Analytics(), &DataAnalytics::Instance());
    EXPECT_EQ(&KV::FerncrestBI(), &FerncrestBI::Instance());
    EXPECT_EQ(&KV::Gravity(), &GravityEngine::Instance());
    EXPECT_EQ(&KV::Rank(), &RankManager::GetInstance());

    // What the game sets through the facade is the service's own; the next session starts afresh.
    KV::Gravity().IsOpenGravityEngine = false;
    EXPECT_FALSE(GravityEngine::Instance().IsOpenGravityEngine);
    ShutdownOnlineServices();
    EXPECT_TRUE(KV::Gravity().IsOpenGravityEngine);
    ShutdownOnlineServices();
}

} // namespace
} // namespace KorvelSDK

/*
 * Answers the host-only calls with a refusal and looks up subsidy levels in data held in memory.
 * The four common-use and shortcut methods go through Refuse and drop their success callback. The
 * subsidy queries read _dubsidyData, which in this code is filled by TestHasSubsidy alone.
 */
#include "sdk/platform/KSUtil.h"

#include "engine/core/Preferences.h"
#include "framework/core/utility/Debug.h"

namespace KorvelSDK
{
namespace
{
constexpr const char* NOT_SUPPORTED = "is not KORVEL_KS";

// Fails synchronously with code 0, before the public method returns; an empty fail is tolerated.
void Refuse(const char* operation, const KSUtil::Fail& fail)
{
    KorvelFramework::Utility::Debug::LogSDK(operation);
    if (fail)
        fail(0, NOT_SUPPORTED);
}
} // namespace

KSUtil& KSUtil::Instance()
{
    if (!instance)
        instance.reset(new KSUtil());
    return *instance;
}

void KSUtil::Shutdown() { instance.reset(); }

void KSUtil::CheckCommonUse(std::function<void()>, Fail fail) { Refuse("KSUtil.CheckCommonUse", fail); }
void KSUtil::AddCommonUse(std::function<void()>, Fail fail) { Refuse("KSUtil.AddCommonUse", fail); }
void KSUtil::AddShortcut(std::function<void()>, Fail fail) { Refuse("KSUtil.AddShortcut", fail); }
void KSUtil::CheckShortcut(std::function<void()>, Fail fail) { Refuse("KSUtil.CheckShortcut", fail); }

bool KSUtil::HasSubsidy() const { return _dubsidyData && _dubsidyData->hasSubsidy; }

std::optional<DataStruct::SubsidyLevel> KSUtil::SubsidyInfo(int price) const
{
    if (!HasSubsidy() || !_dubsidyData->subsidyLevels)
        return std::nullopt;
    // Integer division drops the last digit, so prices 6000 to 6009 all look up "600" while 5999
    // looks up "599". The level is returned as a copy, independent of the map.
    if (const DataStruct::SubsidyLevel* level = DataStruct::FindInMap(*_dubsidyData->subsidyLevels, std::to_string(price / 10)))
        return *level;
    return std::nullopt;
}

void KSUtil::TestHasSubsidy()
{
    constexpr const char* ONCE_KEY = "TestHasSubsidy1";
    // The flag is stored but the data lives in memory, so on later launches this returns early and
    // leaves _dubsidyData as it is.
    if (engine::Preferences::GetInt(ONCE_KEY, 0) == 1)
        return;
    engine::Preferences::SetInt(ONCE_KEY, 1);
    DataStruct::DubsidyData data;
    data.hasSubsidy = true;
    DataStruct::SubsidyLevel level;
    level.subsidyAfterMoney = 10;
    data.subsidyLevels = DataStruct::RecordDictionary<DataStruct::SubsidyLevel>{{"600", level}};
    _dubsidyData = std::move(data);
}

} // namespace KorvelSDK

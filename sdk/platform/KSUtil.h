#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "sdk/core/DataStruct.h"

namespace KorvelSDK
{

/// Kuaishou mini-game utilities: the common-use and shortcut calls (not supported outside that
/// host: they fail with "is not KORVEL_KS") and the subsidy offer of the host's payments.
class KSUtil
{
public:
    using Fail = std::function<void(int code, const std::string& message)>;

    static KSUtil& Instance();
    static void Shutdown();

    /// Called when the shop should redraw (set by the shop).
    std::function<void()> RefreshShop;

    void CheckCommonUse(std::function<void()> suc, Fail fail);
    void AddCommonUse(std::function<void()> suc, Fail fail);
    void AddShortcut(std::function<void()> suc, Fail fail);
    void CheckShortcut(std::function<void()> suc, Fail fail);

    /// Whether subsidy data exists and offers a subsidy.
    bool HasSubsidy() const;
    /// The subsidy level of a price (stored under price / 10 as decimal text); nothing without one.
    std::optional<DataStruct::SubsidyLevel> SubsidyInfo(int price) const;
    /// Asks the host for subsidy data; no effect outside that host.
    void GetHasSubsidy() {}
    /// A developer aid: once per installation ("TestHasSubsidy1"), marks subsidy data present with
    /// the level "600" costing 10 after the subsidy.
    void TestHasSubsidy();

private:
    KSUtil() = default;
    static inline std::unique_ptr<KSUtil> instance;
    std::optional<DataStruct::DubsidyData> _dubsidyData;
};

} // namespace KorvelSDK

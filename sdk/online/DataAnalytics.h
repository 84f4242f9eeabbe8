#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Event.h"
#include "framework/core/http/StringMap.h"

namespace KorvelSDK
{

/// Gameplay and monetisation reports to the publisher's API server: a batched generic event stream,
/// level tracking, resource output/consumption, custom, share, invitee and advert events. Reports are
/// fire-and-forget: answers are only logged and a failed report is not repeated. Main thread only.
class DataAnalytics
{
public:
    using Json = nlohmann::ordered_json;

    enum class ConsumeOutputEventType { None = 0, output = 1, cost = 2, transform = 3 };
    enum class ShareAction { request = 0, show = 1, click = 2 };
    enum class AdEventAction { request = 0, show = 1, onclick = 2, playEnd = 3 };
    enum class AdEventType
    {
        banner, nativebanner, templatebanner, cross_banner, videospot, gamePortalAd, spot, nativespot,
        templatespot, cross_spot, reward, rewardsplash, splash, nativeSplash, cross_float, cross_exit, many,
        matrix, single
    };

    struct ConsumeOutputContent
    {
        std::string goods;
        int num = 0;
        int balance = 0;

        template <class Self, class Fields>
        static void Visit(Self& self, Fields& fields)
        {
            fields("goods", self.goods);
            fields("num", self.num);
            fields("balance", self.balance);
        }
    };

    struct ConsumeOutput
    {
        std::string action;
        /// Absent content is refused ("content = null").
        std::optional<std::vector<ConsumeOutputContent>> content;
        std::string eventCode;
        ConsumeOutputEventType eventType = ConsumeOutputEventType::output;
        int level = 0;
        int rank = 0;
        std::string source;
        int status = 0;
        std::int64_t timeConsume = 0;
        std::string pattern;
    };

    struct CustomData
    {
        std::string action;
        int bundleId = 0;
        std::string bundleName;
        int dataVersion = 0;
        std::string eventCode;
        std::string eventName;
        std::string type;
        std::string pattern;
    };

    /// The service, created on first use; it subscribes to the pause and quit events.
    static DataAnalytics& Instance();
    /// Destroys it (ShutdownOnlineServices); the next Instance() is a fresh one.
    static void Shutdown();

    /// Queues a generic event (a copy of `dic`; the caller's map is left as it is) and uploads the
    /// queue once it holds `_sendCount` events.
    void SendEvent(const std::string& eventName, const Json& dic);
    /// Uploads the generic queue now.
    void Flash();
    void GameStart(int level, const std::string& mode);
    void GameWin(int level, const std::string& mode);
    void GameFail(int level, const std::string& mode, float progress);
    void GameRevive(int level, const std::string& mode, float progress);
    void ConsumeOutputEvent(ConsumeOutput consumeOutput, ConsumeOutputEventType eventType);
    void CustomEvent(const std::string& eventCode, const std::string& eventName, const std::string& type,
                     const std::string& action, const std::string& pattern);
    void CustomEvent(const CustomData& customData);
    void ShareEvent(const std::string& location, const std::string& type, ShareAction action,
                    const std::string& combineShareId);
    void SaveInviteeData(const KorvelFramework::StringMap& header);
    void SendAdEvent(AdEventAction action, AdEventType type, const std::string& advertId);

    static const char* Name(ConsumeOutputEventType value);
    static const char* Name(ShareAction value);
    static const char* Name(AdEventAction value);
    static const char* Name(AdEventType value);

    /// Generic events waiting for the next upload.
    std::size_t QueuedCount() const { return _dataDicList.size(); }

    DataAnalytics(const DataAnalytics&) = delete;
    DataAnalytics& operator=(const DataAnalytics&) = delete;
    ~DataAnalytics();

private:
    DataAnalytics();
    void Track(int level, const std::string& mode, int type, float progress);
    bool CanReport() const;
    void PostCustom(KorvelFramework::StringMap body, const std::string& pattern);

    static inline std::unique_ptr<DataAnalytics> instance;
    std::vector<Json> _dataDicList;
    int _sendCount = 1;
    int _reviveTimes = 0;
    std::int64_t _gameStartTime = 0;
    std::vector<engine::Subscription> subscriptions;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

} // namespace KorvelSDK

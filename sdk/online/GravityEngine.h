#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/core/http/StringMap.h"

namespace KorvelSDK
{

/// The gate in front of the GravityEngine analytics service: it decides whether that service is on
/// (the login record's attribution block, else IsOpenGravityEngine) and, when it is off, logs the
/// refusal. It forwards nothing itself.
class GravityEngine
{
public:
    enum class GEAdType { reward = 0, banner = 1, native = 2, interstitial = 3, video_feed = 4, video_begin = 5, splash = 6 };
    using Props = KorvelFramework::StringMap;

    static GravityEngine& Instance();
    static void Shutdown();

    bool IsOpenGravityEngine = true;
    bool IsDebug = false;

    bool IsOpen() const;
    void Init();
    void SendEvent(const std::string& eventName, const Props& props);
    void SendPayEvent(int amount, const std::string& orderId, const std::string& payReason,
                      const std::string& payMethod, const std::string& payType);
    void Flush() {}
    void SendAdShowEventWithMiniGame(GEAdType type, const std::string& adUnitId, const Props& props);
    void SendAdShowEventWithNativeGame(const std::string& adUnionType, const std::string& placementId,
                                       const std::string& sourceId, GEAdType type, const std::string& adNetworkType,
                                       float ecpm);
    void SetSuperProperties(const Props&) {}
    void ClearSuperProperties() {}
    void GetSuperProperties() {}
    void UnsetSuperProperty(const std::string&) {}
    void UserAdd(const Props&) {}
    void UserSetOnce(const Props&) {}
    void UserUnset(const std::string&) {}
    void UserUnset(const std::vector<std::string>&) {}
    void UserDelete() {}
    void InitWeCHat() {}
    void InitTT() {}
    void InitAndroid() {}
    void InitiOS() {}
    void InitKS() {}
    void InitHuaWei() {}

private:
    GravityEngine() = default;
    void Gate() const;
    static inline std::unique_ptr<GravityEngine> instance;
};

} // namespace KorvelSDK

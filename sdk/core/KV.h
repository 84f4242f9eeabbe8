#pragma once

#include "sdk/core/KVFileBase.h"
#include "sdk/core/KVSDKBase.h"

namespace KorvelSDK
{

class DataAnalytics;
class FerncrestBI;
class GravityEngine;
class IArchivesManager;
class KVSDKManager;
class RankManager;
class StoragerManager;

/// The SDK's facade: hands out its services and tears them down in a fixed order.
class KV
{
public:
    /// Starts the SDK (KVSDKManager::Init).
    static void Init();
    /// Destroys the SDK's services in a fixed order: the manager (with its pending answers), the
    /// cloud archive, the storage manager, the clock; then drops every SDKEvent subscriber and returns
    /// every settings class of the SDK (SDKConfig, the platforms' and channels' configurations) to its
    /// defaults. The next use starts afresh. The session owner calls it after the game's own teardown.
    static void Shutdown();

    /// The SDK manager.
    static KVSDKManager& API();
    /// The platform component; null before start-up.
    static KVSDKBase* SDK();
    /// The file-access object; null before start-up.
    static KVFileBase* File();
    /// The SDK's preference store.
    static StoragerManager& Storager();
    /// The cloud archive (a logging no-op until the online services are installed).
    static IArchivesManager& Archives();

    // The online services' accessors are defined with those services (sdk/online/KVOnline.cpp): the
    // core names them without depending on the folder above it.
    /// The analytics events.
    static DataAnalytics& Analytics();
    /// The BI tracker.
    static class FerncrestBI& FerncrestBI();
    /// The GravityEngine gate.
    static GravityEngine& Gravity();
    /// The leaderboards, made on first use.
    static RankManager& Rank();
};

} // namespace KorvelSDK

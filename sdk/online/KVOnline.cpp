/*
 * Hands out the online services through KV: each accessor forwards to that service's own
 * singleton, so KV holds no service object itself here.
 */
#include "sdk/core/KV.h"
#include "sdk/online/DataAnalytics.h"
#include "sdk/online/FerncrestBI.h"
#include "sdk/online/GravityEngine.h"
#include "sdk/online/RankManager.h"

namespace KorvelSDK
{

DataAnalytics& KV::Analytics() { return DataAnalytics::Instance(); }
class FerncrestBI& KV::FerncrestBI() { return FerncrestBI::Instance(); }
GravityEngine& KV::Gravity() { return GravityEngine::Instance(); }
RankManager& KV::Rank() { return RankManager::GetInstance(); }

} // namespace KorvelSDK

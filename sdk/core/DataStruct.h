#pragma once

// The records the SDK exchanges with the publisher's server and the platform layers, in the
// namespace KorvelSDK::DataStruct, with their JSON reading and writing. They depend on nothing but
// the standard library and nlohmann json, so the local publisher server links them on their own.
#include "sdk/core/records/KV_OrderStatus.h"
#include "sdk/core/records/RecordJson.h"
#include "sdk/core/records/ADConfig.h"
#include "sdk/core/records/AuthenticationCheckData.h"
#include "sdk/core/records/AuthenticationCheckRespon.h"
#include "sdk/core/records/BuildParameter.h"
#include "sdk/core/records/ClassAscribeto.h"
#include "sdk/core/records/Code2SessionData.h"
#include "sdk/core/records/Code2SessionRespon.h"
#include "sdk/core/records/CreateOrderData.h"
#include "sdk/core/records/CreateOrderRespon.h"
#include "sdk/core/records/GameConfig.h"
#include "sdk/core/records/DubsidyData.h"
#include "sdk/core/records/DubsidyRepon.h"
#include "sdk/core/records/DubsidyReponData.h"
#include "sdk/core/records/GameStartSpot.h"
#include "sdk/core/records/GetOpenIDData.h"
#include "sdk/core/records/GetOpenIDRespon.h"
#include "sdk/core/records/GoodsData.h"
#include "sdk/core/records/InviteDataList.h"
#include "sdk/core/records/InviteDataListRespon.h"
#include "sdk/core/records/LoginData.h"
#include "sdk/core/records/LoginRepon.h"
#include "sdk/core/records/MidasBalanceData.h"
#include "sdk/core/records/MidasBalanceRespon.h"
#include "sdk/core/records/MidasPayData.h"
#include "sdk/core/records/MidasPayRespon.h"
#include "sdk/core/records/OpSpotNew.h"
#include "sdk/core/records/QueryGameGoodRespon.h"
#include "sdk/core/records/QueryOrderStatusData.h"
#include "sdk/core/records/QueryOrderStatusRespon.h"
#include "sdk/core/records/SetOrderStatusRespon.h"
#include "sdk/core/records/ShareData.h"
#include "sdk/core/records/ShareRepon.h"
#include "sdk/core/records/TimeStampData.h"
#include "sdk/core/records/SpotOnlineData.h"
#include "sdk/core/records/SpotOnlineDetail.h"
#include "sdk/core/records/UserAdRule.h"
#include "sdk/core/records/UserInfo.h"
#include "sdk/core/records/UserOrdersData.h"
#include "sdk/core/records/UserOrdersRespon.h"
#include "sdk/core/records/VideoErrorEvent.h"
#include "sdk/core/records/WxCloudRsult.h"
#include "sdk/core/records/SubsidyLevel.h"
#include "sdk/core/records/startGameADTime.h"

namespace KorvelSDK
{
/// The server's game configuration under the name the game knows it by.
using GameConfig = DataStruct::GameConfig;
} // namespace KorvelSDK

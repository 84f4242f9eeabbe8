#pragma once

#include <string>

#include "engine/core/Event.h"
#include "sdk/core/DataStruct.h"

namespace KorvelSDK
{

/// The SDK's announcements. Subscribers run on the main thread in subscription order; raising an
/// event without subscribers does nothing. KV::Shutdown clears every list.
class SDKEvent
{
public:
    /// The start-up chain has ended and the game may use the SDK's online state.
    static inline engine::Event<> InitComplete;
    /// An interstitial closed.
    static inline engine::Event<> IntersClose;
    static inline engine::Event<> SpotVideoFinishCall;
    /// A rewarded video closed: true when it was watched to its end (free rewards included).
    static inline engine::Event<bool> RewardClose;
    /// The online data arrived.
    static inline engine::Event<const DataStruct::LoginData&> GetOnlineDataSuc;
    /// The online data failed and the game may not start without it; the payload is the message.
    static inline engine::Event<const std::string&> GetOnlineDataFail;
    /// A goods query was answered.
    static inline engine::Event<const DataStruct::GoodsData&> CreateOrderSuc;
    /// A payment succeeded (free payments included).
    static inline engine::Event<const DataStruct::GoodsData&> PaySuc;
    /// A delivery was reported (free payments included).
    static inline engine::Event<const DataStruct::GoodsData&> DeliverySuc;
    /// A redeem code was accepted; the payload is the server's answer text.
    static inline engine::Event<const std::string&> ReqCdkeySuc;
    /// A cloud archive was downloaded (at start-up, or later once the server's newer archive was seen);
    /// its values are in the preferences. A game already running on its save merges its progress
    /// forward.
    static inline engine::Event<> ArchiveDownloaded;
    static inline engine::Event<> WeChatHide;
    static inline engine::Event<> WeChatShow;
    static inline engine::Event<> WeChatOnMemoryWarning;
    static inline engine::Event<> WeChatShareCallBack;
    static inline engine::Event<bool> TTBackSideBorder;

    /// Drops every subscriber (the session's end).
    static void Clear()
    {
        InitComplete.Clear();
        IntersClose.Clear();
        SpotVideoFinishCall.Clear();
        RewardClose.Clear();
        GetOnlineDataSuc.Clear();
        GetOnlineDataFail.Clear();
        CreateOrderSuc.Clear();
        PaySuc.Clear();
        DeliverySuc.Clear();
        ReqCdkeySuc.Clear();
        ArchiveDownloaded.Clear();
        WeChatHide.Clear();
        WeChatShow.Clear();
        WeChatOnMemoryWarning.Clear();
        WeChatShareCallBack.Clear();
        TTBackSideBorder.Clear();
    }
};

} // namespace KorvelSDK

#pragma once

#include <optional>
#include <string>

namespace KorvelSDK
{

/// The server's description of a gift code, as the server writes it and the SDK reads it.
struct RedeemCodeData
{
    std::string redeemCode;
    int type = 0;
    std::string gameName;
    /// 0 = not used before this request.
    int redeemStatus = 0;
    int actionId = 0;
    std::string actionName;
    int pNum = 0;
    /// End of validity, "yyyy-MM-dd HH:mm:ss" in UTC on this system's server; empty never expires.
    std::string expireEnd;
    std::string goodsName;
    int goodsNum = 0;
    int uniqueId = 0;

    template <class Self, class Fields>
    static void Visit(Self& self, Fields& fields)
    {
        fields("redeemCode", self.redeemCode);
        fields("type", self.type);
        fields("gameName", self.gameName);
        fields("redeemStatus", self.redeemStatus);
        fields("actionId", self.actionId);
        fields("actionName", self.actionName);
        fields("pNum", self.pNum);
        fields("expireEnd", self.expireEnd);
        fields("goodsName", self.goodsName);
        fields("goodsNum", self.goodsNum);
        fields("uniqueId", self.uniqueId);
    }
};

/// The answer of a redeem: the envelope with the code's description.
struct RedeemCodeRespon
{
    std::string msg;
    int code = 0;
    std::optional<RedeemCodeData> data;

    template <class Self, class Fields>
    static void Visit(Self& self, Fields& fields)
    {
        fields("msg", self.msg);
        fields("code", self.code);
        fields("data", self.data);
    }
};

} // namespace KorvelSDK

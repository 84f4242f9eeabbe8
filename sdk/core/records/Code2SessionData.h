#pragma once

#include <string>

namespace KorvelSDK::DataStruct
{

/// A login code exchange; the open id may come under any of three keys, each kept in its own field.
struct Code2SessionData
{
    std::string openid;
    std::string openId;
    std::string open_id;
    std::string session_key;
    std::string unionid;
    std::string union_id;
    int errcode = 0;
    std::string errmsg;
    std::string token;

    /// The fields in their JSON order (see RecordJson.h).
    template <class Self, class Fields>
    static void Visit(Self& self, Fields& fields)
    {
        fields("openid", self.openid);
        fields("openId", self.openId);
        fields("open_id", self.open_id);
        fields("session_key", self.session_key);
        fields("unionid", self.unionid);
        fields("union_id", self.union_id);
        fields("errcode", self.errcode);
        fields("errmsg", self.errmsg);
        fields("token", self.token);
    }
};

} // namespace KorvelSDK::DataStruct

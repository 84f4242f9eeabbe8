/*
 * Describes a single invited friend, despite the name; the list itself is the optional vector in
 * InviteDataListRespon, whose elements are visited through the Visit here.
 */
#pragma once

#include <string>

namespace KorvelSDK::DataStruct
{

/// One invited friend.
struct InviteDataList
{
    // Starts at 0, so a 0 alone does not tell an unset id from a received zero.
    int id = 0;
    std::string umid;
    std::string channel;
    std::string platform;
    std::string openid;
    std::string nickName;
    std::string avatar;
    std::string type;
    std::string action;
    std::string location;

    /// The fields in their JSON order (see RecordJson.h).
    template <class Self, class Fields>
    static void Visit(Self& self, Fields& fields)
    {
        fields("id", self.id);
        fields("umid", self.umid);
        fields("channel", self.channel);
        fields("platform", self.platform);
        fields("openid", self.openid);
        fields("nickName", self.nickName);
        fields("avatar", self.avatar);
        fields("type", self.type);
        fields("action", self.action);
        fields("location", self.location);
    }
};

} // namespace KorvelSDK::DataStruct

#pragma once

#include <string>

namespace KorvelSDK::DataStruct
{

/// The player's profile.
struct UserInfo
{
    std::string nickName;
    std::string avatarUrl;

    /// The fields in their JSON order (see RecordJson.h).
    template <class Self, class Fields>
    static void Visit(Self& self, Fields& fields)
    {
        fields("nickName", self.nickName);
        fields("avatarUrl", self.avatarUrl);
    }
};

} // namespace KorvelSDK::DataStruct

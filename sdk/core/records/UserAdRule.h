#pragma once

#include <string>

namespace KorvelSDK::DataStruct
{

/// The advertising rule for new and returning players.
struct UserAdRule
{
    int new_user_ad = 0;
    int old_user_ad = 1;
    int new_user_ad_type = 3;
    /// Hours during which a player counts as new.
    int new_user_ad_time = 24;
    int old_user_ad_type = 3;

    /// The fields in their JSON order (see RecordJson.h).
    template <class Self, class Fields>
    static void Visit(Self& self, Fields& fields)
    {
        fields("new_user_ad", self.new_user_ad);
        fields("old_user_ad", self.old_user_ad);
        fields("new_user_ad_type", self.new_user_ad_type);
        fields("new_user_ad_time", self.new_user_ad_time);
        fields("old_user_ad_type", self.old_user_ad_type);
    }
};

} // namespace KorvelSDK::DataStruct

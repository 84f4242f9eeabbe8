#pragma once

#include <string>

namespace KorvelSDK::DataStruct
{

/// The attribution settings, handed out as they came.
struct ClassAscribeto
{
    int ckcount = 0;
    int isopen = 0;
    int lvcount = 0;
    int adcount = 0;
    int isOpenGravity = 0;
    int isOpenTenjin = 0;

    /// The fields in their JSON order (see RecordJson.h).
    template <class Self, class Fields>
    static void Visit(Self& self, Fields& fields)
    {
        fields("ckcount", self.ckcount);
        fields("isopen", self.isopen);
        fields("lvcount", self.lvcount);
        fields("adcount", self.adcount);
        fields("isOpenGravity", self.isOpenGravity);
        fields("isOpenTenjin", self.isOpenTenjin);
    }
};

} // namespace KorvelSDK::DataStruct

/*
 * Holds one share entry as a whole-number id and six texts, listed once in Visit under their JSON
 * names. A null text reads as empty, while a null id fails the read, because the integer reader
 * takes whole numbers only.
 */
#pragma once

#include <string>

namespace KorvelSDK::DataStruct
{

/// One share text.
struct ShareData
{
    int id = 0;
    std::string umid;
    std::string text;
    std::string imageUrl;
    std::string location;
    std::string shareName;
    std::string combineShareId;

    /// The fields in their JSON order (see RecordJson.h).
    template <class Self, class Fields>
    static void Visit(Self& self, Fields& fields)
    {
        fields("id", self.id);
        fields("umid", self.umid);
        fields("text", self.text);
        fields("imageUrl", self.imageUrl);
        fields("location", self.location);
        fields("shareName", self.shareName);
        fields("combineShareId", self.combineShareId);
    }
};

} // namespace KorvelSDK::DataStruct

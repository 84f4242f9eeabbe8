#pragma once

#include "sdk/core/records/FormText.h"

namespace KorvelSDK::DataStruct
{

/// The body of a real-name check ("app/antiAddiction/authenticationCheck"): the identity number and
/// the name as the player typed them, and the device's id. Neither the number nor the name ever
/// reaches a log.
struct AuthenticationCheckForm
{
    FormText idNum;
    FormText realName;
    FormText uuid;

    template <class Self, class Fields>
    static void Visit(Self& self, Fields& fields)
    {
        fields("idNum", self.idNum);
        fields("realName", self.realName);
        fields("uuid", self.uuid);
    }
};

} // namespace KorvelSDK::DataStruct

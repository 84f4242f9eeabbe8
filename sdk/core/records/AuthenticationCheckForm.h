#pragma once

#include "sdk/core/records/FormText.h"

namespace KorvelSDK::DataStruct
{

/// The body of a real-name check ("app/antiAddiction/authenticationCheck"): the identity number and
/// the name as the player typed them. Neither ever reaches a log.
struct AuthenticationCheckForm
{
    FormText idNum;
    FormText realName;

    template <class Self, class Fields>
    static void Visit(Self& self, Fields& fields)
    {
        fields("idNum", self.idNum);
        fields("realName", self.realName);
    }
};

} // namespace KorvelSDK::DataStruct

#pragma once

#include <string>

namespace KorvelSDK::DataStruct
{

/// The outcome of a real-name check.
struct AuthenticationCheckData
{
    int authenticationStatus = 0;
    int isAdult = 0;
    std::string pi;

    /// The fields in their JSON order (see RecordJson.h).
    template <class Self, class Fields>
    static void Visit(Self& self, Fields& fields)
    {
        fields("authenticationStatus", self.authenticationStatus);
        fields("isAdult", self.isAdult);
        fields("pi", self.pi);
    }
};

} // namespace KorvelSDK::DataStruct

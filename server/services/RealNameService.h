#pragma once

#include "server/http/Router.h"

namespace korvel::server
{

/// The real-name check. A name and a valid identity number (see IdentityNumber) pass with code 200,
/// `authenticationStatus` 1, `isAdult` from the birth date (18 or older) and a fresh `pi`; anything
/// else is refused with a non-200 code and a message. Names and numbers are neither stored nor logged.
class RealNameService
{
public:
    /// Longest accepted name in bytes.
    static constexpr std::size_t MAX_NAME = 100;

    void Register(Router& router);

    Reply Check(const Call& call);
};

} // namespace korvel::server

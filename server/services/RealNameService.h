#pragma once

#include <mutex>
#include <string>

#include "server/http/Router.h"
#include "server/services/ServiceContext.h"

namespace korvel::server
{

/// The real-name check. A name and a valid identity number (see IdentityNumber) pass with code 200,
/// `authenticationStatus` 1, `isAdult` from the birth date (18 or older) and a `pi` that is the same
/// for every form of one person's number (a keyed digest of its normalised form; the key is made on
/// first use and kept in the database, so every server of a deployment agrees and nobody can work the
/// number back from it); anything else is refused with a non-200 code and a message. Names and numbers
/// are neither stored nor logged.
class RealNameService
{
public:
    /// Longest accepted name in bytes.
    static constexpr std::size_t MAX_NAME = 100;

    explicit RealNameService(ServiceContext& context) : context(context) {}
    void Register(Router& router);

    Reply Check(const Call& call);

private:
    /// The deployment's key for `pi`; empty when storage failed.
    std::string Key();

    ServiceContext& context;
    std::mutex keyMutex;
    std::string key;
};

} // namespace korvel::server

#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "base/Result.h"

#include "server/admin/ConsoleAnswers.h"
#include "server/admin/ConsoleRedeemCodeForm.h"

#include "server/seed/Seed.h"
#include "server/services/ServiceContext.h"

namespace korvel::server
{

/// Redeem codes made in the console, kept in storage beside the seed's own: each names its goods, how
/// many, and how many players may use it (each once). A code of the seed can never be made again here.
class RedeemCodeBook
{
public:
    /// How a use of a stored code ended.
    enum class Use
    {
        First,
        Again,
        UsedUp,
    };
    struct Outcome
    {
        SeedRedeemCode code;
        Use use = Use::First;
    };

    static constexpr std::int64_t MAX_COUNT = 1000000;
    static constexpr std::size_t MAX_GOODS_NAME = 64;

    explicit RedeemCodeBook(ServiceContext& context) : context(context) {}

    /// Makes a code from the console's request; the value is the refusal's message (empty on success)
    /// naming what is wrong, a failure that the storage failed instead.
    base::Result<std::string> Create(const ConsoleRedeemCodeForm& form);
    /// A use of `code` by `player`: nothing when the code is not one of the book's, a failure when
    /// reading failed. The decision is made under the code's row lock, so racing players cannot use up
    /// more than the allowed uses.
    base::Result<std::optional<Outcome>> Redeem(const std::string& code, const std::string& player);
    /// Every code, the seed's and the book's: [{code, source, goodsName, goodsNum, usesAllowed, expireEnd,
    /// uses: [{player, time}]}], the book's newest first after the seed's; a failure when reading failed.
    base::Result<std::vector<ConsoleRedeemCode>> List();

private:
    ServiceContext& context;
};

} // namespace korvel::server

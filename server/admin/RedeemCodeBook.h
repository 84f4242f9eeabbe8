#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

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

    /// Makes a code from the console's request; the refusal's message (empty on success) names what is
    /// wrong. `storageError` is set when the storage failed instead.
    std::string Create(const ConsoleRedeemCodeForm& form, std::optional<std::string>& storageError);
    /// A use of `code` by `player`: nothing when the code is not one of the book's (or `storageError`
    /// when reading failed). The decision is made under the code's row lock, so racing players cannot
    /// use up more than the allowed uses.
    std::optional<Outcome> Redeem(const std::string& code, const std::string& player,
                                  std::optional<std::string>& storageError);
    /// Every code, the seed's and the book's: [{code, source, goodsName, goodsNum, usesAllowed, expireEnd,
    /// uses: [{player, time}]}], the book's newest first after the seed's.
    std::optional<std::vector<ConsoleRedeemCode>> List(std::optional<std::string>& storageError);

private:
    ServiceContext& context;
};

} // namespace korvel::server

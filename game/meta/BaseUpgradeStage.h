#pragma once

#include <cstdint>
#include <string_view>

#include "base/FieldReader.h"
#include "game/meta/CurrencyType.h"

namespace game
{

/// What every upgrade stage has: the price of buying it and the currency it is paid in.
struct BaseUpgradeStage
{
    /// Cost of buying this stage; 0 or more.
    int32_t price = 0;
    /// Wallet currency the price is paid in.
    CurrencyType currencyType = CurrencyType::Money;

    /// Reads "price" and "currencyType" of a stage object.
    static bool ReadBase(base::FieldReader& reader, const base::Json& value, std::string_view field, BaseUpgradeStage& out);
};

} // namespace game

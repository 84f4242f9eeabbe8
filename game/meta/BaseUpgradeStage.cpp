/*
 * Parses the price and currency shared by upgrade stages, for the Read methods of the concrete
 * stage types to call first.
 */
#include "game/meta/BaseUpgradeStage.h"

#include "game/records/PriceLimits.h"

namespace game
{

bool BaseUpgradeStage::ReadBase(base::FieldReader& reader, const base::Json& value, std::string_view field,
                                BaseUpgradeStage& out)
{
    if (!reader.ExpectObject(value, field))
    {
        return false;
    }
    reader.ReadInt(value, field, "price", out.price, 0, PriceLimits::MAX_PRICE);
    int currency = 0;
    // The names stand in the order of CurrencyType's values, so "Gems" gives 2,
    // CurrencyType::Gems.
    reader.ReadEnum(value, field, "currencyType", {"Money", "TempMoney", "Gems"}, currency);
    out.currencyType = static_cast<CurrencyType>(currency);
    return !reader.Failed();
}

} // namespace game

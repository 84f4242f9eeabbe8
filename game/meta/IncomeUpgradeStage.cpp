/*
 * Parses an income stage: the shared price part, then the extra income.
 */
#include "game/meta/IncomeUpgradeStage.h"

#include "game/records/PriceLimits.h"

namespace game
{

bool IncomeUpgradeStage::Read(base::FieldReader& reader, const base::Json& value, std::string_view field,
                              IncomeUpgradeStage& out)
{
    // Starts from defaults, so a reused record carries nothing over from an earlier stage.
    out = IncomeUpgradeStage();
    if (!ReadBase(reader, value, field, out))
    {
        return false;
    }
    reader.ReadInt(value, field, "additionalIncome", out.additionalIncome, 0, PriceLimits::MAX_PRICE);
    return !reader.Failed();
}

} // namespace game

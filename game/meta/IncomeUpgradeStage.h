#pragma once

#include <cstdint>
#include <string_view>

#include "game/meta/BaseUpgradeStage.h"

namespace game
{

/// One stage of the income upgrade: what every swallowed prop pays on top of its cost.
struct IncomeUpgradeStage : BaseUpgradeStage
{
    /// Bonus per swallowed prop, 0 or more.
    int32_t additionalIncome = 0;

    /// Reads a stage object ({"price", "currencyType", "additionalIncome"}).
    static bool Read(base::FieldReader& reader, const base::Json& value, std::string_view field, IncomeUpgradeStage& out);
};

} // namespace game

#pragma once

#include <cstdint>

namespace game
{

/// The wallet currencies that authored prices are paid in. The values are the wallet's own.
enum class CurrencyType : int32_t
{
    Money = 0,
    TempMoney = 1,
    Gems = 2,
};

} // namespace game

#pragma once

namespace gamekit
{

/// The wallet's currencies; the numbers are stored in authored data and never change.
enum class CurrencyType : int
{
    Money = 0,     ///< kept between attempts of a level, spent on upgrades
    TempMoney = 1, ///< earned during one attempt, paid into Money (or dropped) at its end
    Gems = 2,      ///< earned by finishing levels and by videos, spent in the store
};

/// Number of currencies.
inline constexpr int CURRENCY_COUNT = 3;

/// The currency's name as written in data and saves ("Money", "TempMoney", "Gems").
const char* CurrencyName(CurrencyType type);

} // namespace gamekit

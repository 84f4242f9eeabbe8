/*
 * Chooses an attempt's reward from the swallowed count, for example 10 of 10 gives 3 Gems.
 */
#include "game/meta/LevelReward.h"

#include "game/meta/CurrencyType.h"

namespace game
{

void LevelReward::For(std::size_t collected, std::size_t total, int tempMoney, int& currency, int& amount)
{
    // Without the first test, 0 of 0 would count as everything swallowed and pay Gems.
    if (total > 0 && collected >= total)
    {
        currency = static_cast<int>(CurrencyType::Gems);
        amount = GEMS;
        return;
    }
    currency = static_cast<int>(CurrencyType::Money);
    amount = collected == 0 ? 1 : tempMoney;
}

} // namespace game

#pragma once

#include <cstddef>

namespace game
{

/// The reward rule of an attempt, which the finish pays out and the level-complete page shows.
struct LevelReward
{
    /// Gems paid for swallowing everything.
    static constexpr int GEMS = 3;

    /// 3 gems when everything was swallowed; otherwise the TempMoney earned as Money, or 1 when nothing
    /// was swallowed at all (the page shows it and the claim pays it). `currency` is a CurrencyType.
    static void For(std::size_t collected, std::size_t total, int tempMoney, int& currency, int& amount);
};

} // namespace game

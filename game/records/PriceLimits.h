#pragma once

namespace game
{

/// Sanity limit for authored amounts of currency: a price, cost, reward or income past it is a typing
/// mistake, and would overflow the wallet's sums long before anyone earned it.
struct PriceLimits
{
    /// Largest value of a single price, cost or reward.
    static constexpr int MAX_PRICE = 1000000;
};

} // namespace game

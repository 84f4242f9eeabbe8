#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/FieldReader.h"
#include "game/records/FinishCustomer.h"
#include "game/records/FinishExtra.h"

namespace game
{

/// A level's finish scene as authored: the customers in serving order and the decorations around them.
/// The scene is created at the hole's spawn point once the level ends.
struct FinishTemplate
{
    /// The props are shared out in thirds; a fourth customer still gets a share that is never
    /// negative, a fifth could get one below zero, so a scene holds 1 to MAX_CUSTOMERS customers.
    static constexpr std::size_t MAX_CUSTOMERS = 4;

    /// Readable name of the scene ("market").
    std::string name;
    /// Customers in serving order.
    std::vector<FinishCustomer> customers;
    /// Decorations that pop in with the customers.
    std::vector<FinishExtra> extras;

    /// How many props each customer takes from a level of `propCount` props: a third each (rounded
    /// down), the last customer taking whatever is left, so the amounts add up to `propCount`.
    std::vector<int32_t> RequiredAmounts(int32_t propCount) const;

    /// Reads the finish scene object ({"name", "customers", "extras"}).
    static bool Read(base::FieldReader& reader, const base::Json& value, std::string_view field, FinishTemplate& out);
};

} // namespace game

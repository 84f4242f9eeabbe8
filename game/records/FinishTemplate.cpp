/*
 * Reads a finish scene and divides a level's props among its customers. Read stops at the first
 * customer or decoration that is refused and may leave the output partly filled, so its content
 * counts only after true. The customer limit enforced there is what keeps the amounts from
 * RequiredAmounts from going below zero.
 */
#include "game/records/FinishTemplate.h"

#include <cassert>

namespace game
{

std::vector<int32_t> FinishTemplate::RequiredAmounts(int32_t propCount) const
{
    // The last element is adjusted below, which needs at least one customer.
    assert(!customers.empty());
    const int32_t count = static_cast<int32_t>(customers.size());
    const int32_t share = propCount / 3;
    std::vector<int32_t> amounts(customers.size(), share);
    // The correction may be negative. With 10 props the share is 3: three customers get 3, 3, 4;
    // four get 3, 3, 3 and 3 + (10 - 12) = 1; two get 3 and 7.
    amounts.back() += propCount - share * count;
    return amounts;
}

bool FinishTemplate::Read(base::FieldReader& reader, const base::Json& value, std::string_view field, FinishTemplate& out)
{
    if (!reader.ExpectObject(value, field))
    {
        return false;
    }
    out = FinishTemplate();
    reader.ReadString(value, field, "name", out.name, false);
    const base::Json* customers = reader.ReadArray(value, field, "customers", 1);
    if (customers == nullptr)
    {
        return false;
    }
    const std::string customersField = base::FieldReader::Field(field, "customers");
    // Checked before any customer is read, so an overlong list is refused as a whole.
    if (customers->size() > MAX_CUSTOMERS)
    {
        return reader.Fail(customersField, "holds " + std::to_string(customers->size()) +
                                               " customers; a finish scene serves at most " +
                                               std::to_string(MAX_CUSTOMERS));
    }
    for (std::size_t i = 0; i < customers->size(); ++i)
    {
        FinishCustomer customer;
        if (!FinishCustomer::Read(reader, (*customers)[i], base::FieldReader::Element(customersField, i), customer))
        {
            return false;
        }
        out.customers.push_back(std::move(customer));
    }
    const base::Json* extras = reader.ReadArray(value, field, "extras");
    if (extras == nullptr)
    {
        return false;
    }
    const std::string extrasField = base::FieldReader::Field(field, "extras");
    for (std::size_t i = 0; i < extras->size(); ++i)
    {
        FinishExtra extra;
        if (!FinishExtra::Read(reader, (*extras)[i], base::FieldReader::Element(extrasField, i), extra))
        {
            return false;
        }
        out.extras.push_back(std::move(extra));
    }
    return !reader.Failed();
}

} // namespace game

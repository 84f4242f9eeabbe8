#pragma once

#include <functional>
#include <string>
#include <type_traits>
#include <utility>

#include "framework/core/config/CellConvert.h"

namespace KorvelFramework
{

/// Binds one property of a record type to the column of the same title for ConfigReader::ParseConfig.
/// A record type lists its properties in a static `ConfigProperties()`; conversions never fail: int and
/// float cells that do not parse give 0, bool cells give false, other types keep their default.
template <class T>
struct ConfigProperty
{
    /// Property name, matched exactly against the trimmed column title.
    std::string name;
    /// Stores the value of a trimmed cell.
    std::function<void(T& record, const std::string& cell)> set;

    /// Binds a member by name.
    template <class F>
    static ConfigProperty Property(std::string name, F T::*member)
    {
        return {std::move(name), [member](T& record, const std::string& cell) {
                    record.*member = ParseValue<F>(cell);
                }};
    }

    /// The value of a cell for a property of type F.
    template <class F>
    static F ParseValue(const std::string& cell)
    {
        F value{};
        if constexpr (std::is_same_v<F, std::string>)
            value = cell;
        else if constexpr (std::is_same_v<F, int> || std::is_same_v<F, float>)
        {
            if (!CellConvert::TryNumber(cell, value))
                value = F{};
        }
        else if constexpr (std::is_same_v<F, bool>)
        {
            if (!CellConvert::TryBool(cell, value))
                value = false;
        }
        return value;
    }
};

} // namespace KorvelFramework

#pragma once

#include <cstdint>
#include <string_view>

namespace game
{

/// Which upgrade a record or button belongs to. The values are stored and must not change.
enum class UpgradeType : int32_t
{
    None = -1,
    Upgrade = 0,
    HoleSize = 1,
    Timer = 2,
    Income = 3,
};

/// The enumeration name of an upgrade type ("HoleSize"), as developer log lines write it.
constexpr std::string_view UpgradeTypeName(UpgradeType type)
{
    switch (type)
    {
    case UpgradeType::None:
        return "None";
    case UpgradeType::Upgrade:
        return "Upgrade";
    case UpgradeType::HoleSize:
        return "HoleSize";
    case UpgradeType::Timer:
        return "Timer";
    case UpgradeType::Income:
        return "Income";
    }
    return "None";
}

} // namespace game

#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace game
{

/// The kinds of store tab; for each kind exactly one product is selected and worn. The values are
/// stored and must not change.
enum class TabType : int32_t
{
    Skins = 0,
};

/// Every tab type, in enumeration order.
inline constexpr std::array<TabType, 1> ALL_TAB_TYPES = {TabType::Skins};

/// The enumeration name of a tab type ("Skins"), which the saved selection's key ends with.
constexpr std::string_view TabTypeName(TabType type)
{
    switch (type)
    {
    case TabType::Skins:
        return "Skins";
    }
    return "Skins";
}

} // namespace game

#pragma once

#include <cstdint>
#include <string_view>

#include "game/meta/BaseUpgradeStage.h"

namespace game
{

/// One stage of the timer upgrade: the full length of the level's countdown.
struct TimerUpgradeStage : BaseUpgradeStage
{
    /// Countdown length in whole seconds, at least 1.
    int32_t seconds = 1;

    /// The countdown length as the timer takes it.
    float Seconds() const { return static_cast<float>(seconds); }

    /// Reads a stage object ({"price", "currencyType", "seconds"}).
    static bool Read(base::FieldReader& reader, const base::Json& value, std::string_view field, TimerUpgradeStage& out);
};

} // namespace game

#pragma once

#include <string>
#include <string_view>

#include "base/FieldReader.h"
#include "base/Result.h"
#include "game/meta/HoleSizeUpgradeStage.h"
#include "game/meta/IncomeUpgradeStage.h"
#include "game/meta/TimerUpgradeStage.h"
#include "game/meta/UpgradeDefinition.h"

namespace game
{

/// The authored data of the game's three upgrades (UpgradeFactory makes the live upgrades from it), one
/// document:
/// {"holeSize": {..., "transitionDuration", "transitionEase"}, "timer": {...}, "income": {...}}.
///
/// Besides the field checks the loader holds the ladders to the rules the economy depends on: every
/// hole-size price is at least 2 (the hole grows during play at half the next price, which must not be 0),
/// each ladder's value rises from stage to stage, and prices after the first stage never fall.
struct UpgradesDatabase
{
    /// The easing names the tween engine knows.
    static constexpr std::string_view EASE_NAMES[] = {
        "Linear",    "SineIn",    "SineOut", "SineInOut", "QuadIn",  "QuadOut",  "QuadInOut", "CubicIn",
        "CubicOut", "CubicInOut", "ExpoIn", "ExpoOut",    "BackIn",  "BackOut",  "BackInOut",
    };

    UpgradeDefinition<HoleSizeUpgradeStage> holeSize;
    UpgradeDefinition<TimerUpgradeStage> timer;
    UpgradeDefinition<IncomeUpgradeStage> income;
    /// Seconds the hole takes to reach a new stage's radius and camera offset; 0 changes them at once.
    float transitionDuration = 0.0f;
    /// Easing of that change, one of EASE_NAMES.
    std::string transitionEase = "Linear";

    /// The largest hole radius of any stage: what the level layouts must leave room for.
    float LargestHoleRadius() const;

    /// Loads the upgrades document from its text; `label` names the file.
    static base::Result<UpgradesDatabase> Load(std::string_view text, std::string_view label);
    /// The same from an already parsed document.
    static base::Result<UpgradesDatabase> FromJson(const base::Json& document, std::string_view label);
};

} // namespace game

#pragma once

#include <nlohmann/json.hpp>

namespace game
{

/// Brings two copies of the player's saved records together after a cloud archive arrived on a device
/// that had already played: progress only moves forward. The higher level wins, each upgrade keeps
/// its higher stage, a product unlocked on either side stays unlocked, and the currencies come from the
/// side with the higher level (the downloaded one on a tie, which is the newer archive). Every other
/// record takes the downloaded value; a record only one side has is kept.
class ProgressMerge
{
public:
    /// Both sides and the result map record name -> record (the "saves" of a save file).
    static nlohmann::ordered_json Merge(const nlohmann::ordered_json& local, const nlohmann::ordered_json& downloaded);
    /// The saved level of a side (0 without one).
    static int Level(const nlohmann::ordered_json& records);
};

} // namespace game

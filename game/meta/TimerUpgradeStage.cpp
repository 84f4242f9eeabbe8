/*
 * Reads one timer stage from JSON: the fields shared by upgrade stages first, then a countdown
 * between 1 and 86400 seconds (24 * 3600).
 */
#include "game/meta/TimerUpgradeStage.h"

namespace game
{

bool TimerUpgradeStage::Read(base::FieldReader& reader, const base::Json& value, std::string_view field,
                             TimerUpgradeStage& out)
{
    out = TimerUpgradeStage();
    if (!ReadBase(reader, value, field, out))
    {
        return false;
    }
    reader.ReadInt(value, field, "seconds", out.seconds, 1, 24 * 3600);
    return !reader.Failed();
}

} // namespace game

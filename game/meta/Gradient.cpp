/*
 * Turns a short list of key colours into a continuous ramp and bakes it to pixels. Read fills the
 * keys and rejects times that go backwards; Evaluate relies on that order when it searches for the
 * pair around a time, and BakeColumn calls Evaluate once per row.
 */
#include "game/meta/Gradient.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace game
{

glm::vec4 Gradient::Evaluate(float time) const
{
    // A default Gradient has no keys, so it must be filled before this call; front() and back()
    // below need at least one.
    assert(!keys.empty());
    const float t = std::clamp(time, 0.0f, 1.0f);
    if (t <= keys.front().time)
    {
        return keys.front().color;
    }
    // Stops at the first key at or after t. With keys at 0.2 and 0.6, t = 0.3 gives a blend of 0.1
    // / 0.4 = 0.25.
    for (std::size_t i = 1; i < keys.size(); ++i)
    {
        const Key& next = keys[i];
        if (t <= next.time)
        {
            const Key& previous = keys[i - 1];
            const float span = next.time - previous.time;
            // Two keys at one time make a hard step: take the later colour.
            const float blend = span > 0.0f ? (t - previous.time) / span : 1.0f;
            return glm::mix(previous.color, next.color, blend);
        }
    }
    return keys.back().color;
}

std::vector<std::array<uint8_t, 4>> Gradient::BakeColumn(int height) const
{
    // Two rows are the minimum because the row index is divided by height − 1.
    assert(height >= 2);
    std::vector<std::array<uint8_t, 4>> column(static_cast<std::size_t>(height));
    for (int row = 0; row < height; ++row)
    {
        const glm::vec4 color = Evaluate(static_cast<float>(row) / static_cast<float>(height - 1));
        for (int c = 0; c < 4; ++c)
        {
            // Clamping first keeps the rounded value within a byte: 0.5 becomes 128, and 1.2
            // becomes 255 instead of wrapping.
            column[static_cast<std::size_t>(row)][static_cast<std::size_t>(c)] =
                static_cast<uint8_t>(std::lround(std::clamp(color[c], 0.0f, 1.0f) * 255.0f));
        }
    }
    return column;
}

bool Gradient::Read(DataReader& reader, const Json& value, std::string_view field, Gradient& out)
{
    out = Gradient();
    if (reader.Failed())
    {
        return false;
    }
    if (!value.is_array() || value.empty() || value.size() > MAX_KEYS)
    {
        return reader.Fail(field, "must be an array of 1 to " + std::to_string(MAX_KEYS) + " keys");
    }
    for (std::size_t i = 0; i < value.size(); ++i)
    {
        const std::string keyField = DataReader::Element(field, i);
        Key key;
        if (!reader.ExpectObject(value[i], keyField) ||
            !reader.ReadFloat(value[i], keyField, "time", key.time, 0.0f, 1.0f) ||
            !reader.ReadColor(value[i], keyField, "color", key.color))
        {
            return false;
        }
        // Equal times pass; only a step backwards is refused. Keys accepted before a bad one stay
        // in `out`.
        if (!out.keys.empty() && key.time < out.keys.back().time)
        {
            return reader.Fail(DataReader::Field(keyField, "time"), "must not be before the previous key's time");
        }
        out.keys.push_back(key);
    }
    return true;
}

} // namespace game

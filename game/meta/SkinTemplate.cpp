/*
 * Reads a hole skin from JSON and bakes its colour ramp into a pixel column for the wall texture.
 * Read hands the ramp to ReadGradient, which checks the keys and fills holeGradient;
 * BakeWallColumn later samples that gradient once per row. Errors gather in the shared reader,
 * whose state gives Read its result.
 */
#include "game/meta/SkinTemplate.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <string>

namespace game
{

namespace
{

bool ReadGradient(base::FieldReader& reader, const base::Json& value, std::string_view field, engine::Gradient& out)
{
    // After an earlier failure the ramp is not looked at, so `out` keeps what it had.
    if (reader.Failed())
    {
        return false;
    }
    const base::FieldReader keys(value, reader.Label(), field);
    if (!keys.IsArray() || keys.Size() == 0 || keys.Size() > SkinTemplate::MAX_GRADIENT_KEYS)
    {
        return reader.Fail(field, "must be an array of 1 to " + std::to_string(SkinTemplate::MAX_GRADIENT_KEYS) +
                                      " keys");
    }
    // Keys are gathered locally and handed over only when all have passed, so a bad key never
    // leaves a half-filled gradient.
    std::vector<engine::Gradient::ColorKey> colors;
    std::vector<engine::Gradient::AlphaKey> alphas;
    for (std::size_t i = 0; i < keys.Size(); ++i)
    {
        const std::string keyField = base::FieldReader::Element(field, i);
        float time = 0.0f;
        glm::vec4 color(1.0f);
        const base::Json& key = keys.Item(i).Json();
        if (!reader.ExpectObject(key, keyField) || !reader.ReadFloat(key, keyField, "time", time, 0.0f, 1.0f) ||
            !reader.ReadColor(key, keyField, "color", color))
        {
            return false;
        }
        // Equal times are accepted and only a step back is refused: 0, 0.5, 0.5, 1 passes, 0, 0.6,
        // 0.5 does not.
        if (!colors.empty() && time < colors.back().time)
        {
            return reader.Fail(base::FieldReader::Field(keyField, "time"), "must not be before the previous key's time");
        }
        // Each JSON key is split into a colour key and an alpha key at the same time, so the two
        // lists stay equal in length and order.
        colors.push_back({time, glm::vec3(color)});
        alphas.push_back({time, color.w});
    }
    out.SetKeys(std::move(colors), std::move(alphas));
    return true;
}

} // namespace

std::vector<std::array<uint8_t, 4>> SkinTemplate::BakeWallColumn(int height) const
{
    // The row position is divided by height − 1, which would be 0 for a single row.
    assert(height >= 2);
    std::vector<std::array<uint8_t, 4>> column(static_cast<std::size_t>(height));
    for (int row = 0; row < height; ++row)
    {
        // Both ends of the ramp are hit exactly: with 100 rows, row 0 samples 0, row 50 about
        // 0.505 and row 99 samples 1.
        const glm::vec4 color = holeGradient.Evaluate(static_cast<float>(row) / static_cast<float>(height - 1));
        for (int c = 0; c < 4; ++c)
        {
            // Rounds to the nearest step, so 0.5 gives 127.5 and becomes 128. Without the clamp,
            // 1.2 would give 306, which wraps to 50 in 8 bits.
            column[static_cast<std::size_t>(row)][static_cast<std::size_t>(c)] =
                static_cast<uint8_t>(std::lround(std::clamp(color[c], 0.0f, 1.0f) * 255.0f));
        }
    }
    return column;
}

bool SkinTemplate::Read(base::FieldReader& reader, const base::Json& value, std::string_view field, SkinTemplate& out)
{
    out = SkinTemplate();
    if (!reader.ExpectObject(value, field))
    {
        return false;
    }
    if (const base::Json* gradient = reader.Require(value, field, "holeGradient"))
    {
        // The result can be ignored here because a failure stays recorded in the reader and shows
        // in the final test.
        ReadGradient(reader, *gradient, base::FieldReader::Field(field, "holeGradient"), out.holeGradient);
    }
    reader.ReadColor(value, field, "rimColor", out.rimColor);
    reader.ReadFloat(value, field, "rimWidth", out.rimWidth, 0.01f, 1.0f);
    reader.ReadColor(value, field, "energyColor", out.energyColor);
    // Decorations are optional; without the member the list stays empty from the reset above.
    if (base::FieldReader::Has(value, "parts"))
    {
        PrimitivePart::ReadList(reader, value, field, "parts", 0, out.parts);
    }
    return !reader.Failed();
}

} // namespace game

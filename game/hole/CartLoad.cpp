#include "game/hole/CartLoad.h"

#include <algorithm>
#include <cmath>

namespace game
{

namespace
{

int CellsAlong(float length, float cell)
{
    return std::max(1, static_cast<int>(std::floor(length / cell + 1e-4f)));
}

} // namespace

CartLoad::CartLoad(const glm::vec3& center, const glm::vec3& size, std::int32_t count)
{
    room = glm::max(size - glm::vec3(2.0f * INSET), glm::vec3(0.0f));
    low = center - room * 0.5f;
    const std::int64_t wanted = std::max<std::int32_t>(count, 1);
    // The largest cell with enough of them lies where one of the box's sides holds a whole number of
    // cells: try each side cut into n cells and keep the largest cell that gives room for all.
    cell = std::min({room.x, room.y, room.z});
    float best = 0.0f;
    for (int axis = 0; axis < 3; ++axis)
    {
        for (int n = 1; n <= 64; ++n)
        {
            const float candidate = std::min(room[axis] / static_cast<float>(n), MAX_CELL);
            if (candidate <= best)
            {
                continue;
            }
            const std::int64_t fits = static_cast<std::int64_t>(CellsAlong(room.x, candidate)) *
                                      CellsAlong(room.y, candidate) * CellsAlong(room.z, candidate);
            if (fits >= wanted)
            {
                best = candidate;
            }
        }
    }
    cell = best > 0.0f ? best : cell;
    if (cell > 0.0f)
    {
        counts = glm::ivec3(CellsAlong(room.x, cell), CellsAlong(room.y, cell), CellsAlong(room.z, cell));
    }
}

glm::vec3 CartLoad::SlotCenter(std::int32_t slot) const
{
    const int layer = counts.x * counts.z;
    const int index = std::max(0, slot) % (layer * counts.y);
    const glm::ivec3 at(index % counts.x, index / layer, (index / counts.x) % counts.z);
    // The rows are centred across the floor and stacked from it.
    const glm::vec3 used = glm::vec3(counts) * cell;
    const glm::vec3 start(low.x + 0.5f * (room.x - used.x), low.y, low.z + 0.5f * (room.z - used.z));
    return start + (glm::vec3(at) + glm::vec3(0.5f)) * cell;
}

} // namespace game

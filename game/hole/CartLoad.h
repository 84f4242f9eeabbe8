#pragma once

#include <cstdint>

#include <glm/glm.hpp>

namespace game
{

/// Where the props of one cart lie: the cart's load box cut into equal cubic cells, as large as they can
/// be while there is one for every prop the customer takes, filled row by row from the floor up. Each
/// prop gets a cell of its own, so a full cart holds its load inside the box and nothing passes through
/// another. Pure geometry, in the cart's own frame.
class CartLoad
{
public:
    /// How far the cells keep from the box's sides: the cart's walls and floor stand on them.
    static constexpr float INSET = 0.06f;
    /// The largest cell: a cart of few props takes them at about their finish size (Shrink's one unit).
    static constexpr float MAX_CELL = 1.0f;

    CartLoad() = default;
    /// Cells for `count` props in the box of `center` and `size`.
    CartLoad(const glm::vec3& center, const glm::vec3& size, std::int32_t count);

    /// Side of a cell.
    float Cell() const { return cell; }
    /// Cells along x, y (up) and z.
    const glm::ivec3& Counts() const { return counts; }
    /// The middle of the cell of the `slot`-th prop (0-based; a slot past the last one wraps round).
    glm::vec3 SlotCenter(std::int32_t slot) const;

private:
    glm::vec3 low{0.0f};
    glm::vec3 room{0.0f};
    glm::ivec3 counts{1};
    float cell = 0.0f;
};

} // namespace game

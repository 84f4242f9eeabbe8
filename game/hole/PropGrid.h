#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"

namespace game
{

class PropBehavior;

/// Drives the props of the running level so that a frame costs what happens near the hole, not the
/// level's size. Frozen props wait in a uniform grid of CELL_SIZE cells by their authored position; each
/// frame only the props in the cells that the hole's reach touches take the wake test, and the awake
/// ones take the swallow test. Every prop is stepped exactly as it would step itself (PropBehavior::Step),
/// in placement order, so what the level does frame by frame is unchanged.
///
/// Made by the level runtime for each level's props, on its own scene object, just before the props, so
/// it takes the props' place among the frame's updates.
class PropGrid : public engine::Component
{
public:
    /// Side of a grid cell in world units.
    static constexpr float CELL_SIZE = 4.0f;

    /// Takes over the per-frame steps of these props (in placement order). Cost: one pass over them.
    void Adopt(const std::vector<PropBehavior*>& props);

    /// A prop of the grid went back to its authored pose, frozen (PropBehavior::ResetPosition).
    void OnFrozen(PropBehavior& prop);
    /// A prop of the grid woke up.
    void OnWoken(PropBehavior& prop);
    /// A prop of the grid is being destroyed.
    void Forget(PropBehavior& prop);

    /// Props waiting in the grid, and awake props that are stepped every frame.
    std::size_t FrozenCount() const;
    std::size_t AwakeCount() const { return awake.size(); }

protected:
    void OnUpdate() override;
    void OnDestroy() override;

private:
    static std::int64_t CellKey(int x, int z);
    static int CellOf(float coordinate);
    void GatherNearHole();

    std::vector<PropBehavior*> props;
    std::vector<std::int64_t> cellOf;
    std::vector<char> inCell;
    std::unordered_map<std::int64_t, std::vector<int>> cells;
    // Awake props by placement index, ascending; those that froze again or were swallowed leave it lazily.
    std::vector<int> awake;
    std::vector<int> woken;
    std::vector<int> near;
    std::vector<int> order;
    bool stepping = false;
};

} // namespace game

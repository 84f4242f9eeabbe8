/*
 * Keeps each adopted prop under a fixed index and steps just those that can change this frame.
 * Frozen props wait in hash map cells, awake ones in a sorted index list; OnFrozen and OnWoken
 * move a prop between the two. OnUpdate merges the awake list with the cells near the hole, steps
 * the result in index order, and lets props woken on the way join the awake list afterwards.
 */
#include "game/hole/PropGrid.h"

#include <algorithm>
#include <cmath>

#include "game/records/LevelContext.h"
#include "game/hole/PlayerBehavior.h"
#include "game/hole/PropBehavior.h"

namespace game
{

std::int64_t PropGrid::CellKey(int x, int z)
{
    // x fills the upper 32 bits and z the lower. z goes through uint32 first, because a negative z
    // widened directly would set the upper bits too and spoil x.
    return (static_cast<std::int64_t>(x) << 32) ^ static_cast<std::int64_t>(static_cast<std::uint32_t>(z));
}

int PropGrid::CellOf(float coordinate)
{
    // floor keeps cells equally wide across zero: -0.5 falls in cell -1, where a plain cast would
    // put it in cell 0 together with 0.5.
    return static_cast<int>(std::floor(coordinate / CELL_SIZE));
}

void PropGrid::Adopt(const std::vector<PropBehavior*>& adopted)
{
    for (PropBehavior* prop : adopted)
    {
        const int index = static_cast<int>(props.size());
        const glm::vec3& at = prop->GetData().position;
        props.push_back(prop);
        cellOf.push_back(CellKey(CellOf(at.x), CellOf(at.z)));
        inCell.push_back(0);
        prop->AttachToGrid(this, index);
        // A prop that is active and already eaten goes into neither list, as it has no test left
        // to take.
        if (prop->IsActive() && !prop->IsEaten())
        {
            awake.push_back(index);
        }
        else if (!prop->IsActive())
        {
            OnFrozen(*prop);
        }
    }
}

void PropGrid::OnFrozen(PropBehavior& prop)
{
    const int index = prop.GridIndex();
    // The inCell flag makes a repeated reset harmless; without it the index would enter the cell
    // twice and the prop would be stepped twice a frame.
    if (index < 0 || inCell[static_cast<std::size_t>(index)])
    {
        return;
    }
    inCell[static_cast<std::size_t>(index)] = 1;
    cells[cellOf[static_cast<std::size_t>(index)]].push_back(index);
}

void PropGrid::OnWoken(PropBehavior& prop)
{
    const int index = prop.GridIndex();
    if (index < 0)
    {
        return;
    }
    if (inCell[static_cast<std::size_t>(index)])
    {
        inCell[static_cast<std::size_t>(index)] = 0;
        std::vector<int>& cell = cells[cellOf[static_cast<std::size_t>(index)]];
        std::erase(cell, index);
    }
    if (stepping)
    {
        woken.push_back(index); // joins the awake list after this frame's pass
        return;
    }
    awake.insert(std::lower_bound(awake.begin(), awake.end(), index), index);
}

void PropGrid::Forget(PropBehavior& prop)
{
    const int index = prop.GridIndex();
    if (index >= 0 && static_cast<std::size_t>(index) < props.size() && props[static_cast<std::size_t>(index)] == &prop)
    {
        // The slot is emptied, not erased, so the indices of the other props stay valid. Lists
        // that still hold this index skip it by the null test.
        props[static_cast<std::size_t>(index)] = nullptr;
    }
}

std::size_t PropGrid::FrozenCount() const
{
    return static_cast<std::size_t>(std::count(inCell.begin(), inCell.end(), 1));
}

void PropGrid::OnDestroy()
{
    for (PropBehavior* prop : props)
    {
        if (prop != nullptr)
        {
            prop->AttachToGrid(nullptr, -1);
        }
    }
    props.clear();
}

void PropGrid::GatherNearHole()
{
    // The wake test is a 3-D distance below the reach, so the horizontal square of the reach holds
    // every prop that can pass it.
    const glm::vec3 hole = PlayerBehavior::Position();
    // With RadiusSqr 4 the reach is sqrt(4.4), about 2.1; a hole at x = 5 then spans 2.9 to 7.1,
    // which is cells 0 and 1.
    const float reach = std::sqrt(PlayerBehavior::RadiusSqr * PropBehavior::REACH_FACTOR);
    near.clear();
    const int x0 = CellOf(hole.x - reach);
    const int x1 = CellOf(hole.x + reach);
    const int z0 = CellOf(hole.z - reach);
    const int z1 = CellOf(hole.z + reach);
    for (int x = x0; x <= x1; ++x)
    {
        for (int z = z0; z <= z1; ++z)
        {
            const auto it = cells.find(CellKey(x, z));
            if (it != cells.end())
            {
                near.insert(near.end(), it->second.begin(), it->second.end());
            }
        }
    }
    std::sort(near.begin(), near.end());
}

void PropGrid::OnUpdate()
{
    // Every prop would return at once while play is inactive.
    if (!LevelContext::Get().IsGamePlayActive())
    {
        return;
    }
    // Prune before gathering: a prop that froze again is back in its cell, and a stale entry here
    // would put it in the merged order twice.
    std::erase_if(awake, [this](int index) {
        const PropBehavior* prop = props[static_cast<std::size_t>(index)];
        return prop == nullptr || !prop->IsActive() || prop->IsEaten();
    });
    GatherNearHole();
    order.clear();
    std::merge(awake.begin(), awake.end(), near.begin(), near.end(), std::back_inserter(order));
    woken.clear();
    stepping = true;
    // Walks a separate copy, since a step may wake a prop and so change the cell it came from.
    for (const int index : order)
    {
        PropBehavior* prop = props[static_cast<std::size_t>(index)];
        if (prop != nullptr && prop->IsActiveAndEnabled())
        {
            prop->Step();
        }
    }
    stepping = false;
    if (!woken.empty())
    {
        std::sort(woken.begin(), woken.end());
        const std::size_t middle = awake.size();
        awake.insert(awake.end(), woken.begin(), woken.end());
        std::inplace_merge(awake.begin(), awake.begin() + static_cast<std::ptrdiff_t>(middle), awake.end());
        woken.clear();
    }
}

} // namespace game

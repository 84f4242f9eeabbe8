#pragma once

namespace game
{

/// Makes the finish page known to engine::ComponentRegistry ("UIFinish") and hands the store's 3-D
/// preview the hole's skin model (StoreSkinModel). Called by the game's component registration; calling
/// it again is harmless.
void RegisterHoleComponents();

} // namespace game

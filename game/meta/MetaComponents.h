#pragma once

namespace game
{

/// Makes the result screens, the store screen and the currency burst known to
/// engine::ComponentRegistry under the names their templates use ("UIGameOver", "UIStorePage", …).
/// Called by the game's component registration; calling it again is harmless.
void RegisterMetaComponents();

} // namespace game

#pragma once

namespace game
{

/// Makes every component the game's templates and scenes name known to engine::ComponentRegistry:
/// the engine's, the template core's, the SDK's start-up ("InitKV") and the game's own. Call once at
/// start-up, before the first scene loads (calling it again is harmless).
void RegisterGameComponents();

} // namespace game

#pragma once

namespace game
{

/// Teaches the component registry the playground's components ("GroundGenerator", "Playground").
void RegisterGroundComponents();

} // namespace game

#pragma once

namespace engine
{

/// Registers "MeshFilter", "MeshRenderer", "Camera", "Light" and "Animator" with the ComponentRegistry
/// so templates can name them. Call once at start-up (safe to call again).
void RegisterRenderComponents();

} // namespace engine

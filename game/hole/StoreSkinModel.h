#pragma once

namespace engine
{
class SceneObject;
}

namespace game
{

struct SkinTemplate;

/// Builds the model the store's 3-D preview turns in front of its camera when a product has no preview
/// object of its own: a patch of ground with the hole opened in it, its wall coloured by the skin's ramp
/// from the rim down to the deep, and the skin itself (rim, energy bar, decorations) as the hole wears it.
/// The hole has radius 1 at the model's origin.
class StoreSkinModel
{
public:
    /// Depth of the hole's wall below the ground, and the outer radius of the ground patch.
    static constexpr float WALL_DEPTH = 1.6f;
    static constexpr float GROUND_RADIUS = 2.2f;
    /// How full the energy bar shows.
    static constexpr float ENERGY = 0.7f;

    /// A new model of `skin` under `parent`.
    static engine::SceneObject* Create(const SkinTemplate& skin, engine::SceneObject* parent);
};

} // namespace game

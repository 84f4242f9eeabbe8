#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/meta/SkinTemplate.h"

namespace engine
{
class Mesh;
class SceneObject;
class Texture;
} // namespace engine

namespace game
{

/// The hole's skin, a child of the hole: a rim round the opening, optional decorations, and the energy
/// bar that fills as the hole earns its next growth. It scales with the hole's radius (its sizes are in
/// hole radii) and hands the hole's inner wall its colour gradient as a 1 × 100 texture.
class PlayerGraphics : public engine::Component
{
public:
    /// The skin's scale per unit of hole radius: a little inside the opening's edge.
    static constexpr float SCALE_PER_RADIUS = 0.98f;
    /// Height of the wall texture (1 pixel wide).
    static constexpr int GRADIENT_HEIGHT = 100;
    /// The rim and the energy bar float this far above the ground so they draw over it.
    static constexpr float LIFT = 0.01f;
    /// The energy bar's ring, in hole radii outside the rim, and its segments for a full circle.
    static constexpr float ENERGY_GAP = 0.04f;
    static constexpr float ENERGY_WIDTH = 0.08f;
    static constexpr int ENERGY_SEGMENTS = 48;
    static constexpr int RIM_SEGMENTS = 48;

    /// The gradient the hole's inner wall wears: the last skin's, kept so that a wall made after the
    /// skin still gets it. Setting it tells the wall (OnWallGradient).
    static void SetWallGradient(std::shared_ptr<engine::Texture> texture);
    static const std::shared_ptr<engine::Texture>& WallGradient();
    static engine::Event<>& OnWallGradient();
    /// Back to the first-use state at the end of a session (PlayerBehavior::Shutdown calls this).
    static void Shutdown();

    /// The template the skin was built from; its holeGradient colours the inner wall.
    SkinTemplate skin;

    /// Builds a skin object from its template under `parent` (the hole), at the parent's origin.
    static PlayerGraphics* Spawn(const SkinTemplate& skin, engine::SceneObject* parent);

    /// Bakes the gradient into the wall's texture, makes it the wall gradient, and starts following the
    /// hole's radius.
    void Init();
    /// Scales the skin for a new hole radius.
    void OnRadiusChanged(float value);

    /// The energy bar's fill, 0..1.
    float GetEnergy() const { return energy; }
    void SetEnergy(float value);
    /// Whether the energy bar shows at all (only while the hole can still grow).
    bool IsEnergyActive() const { return energyActive; }
    void SetEnergyActive(bool active);

    /// The wall texture baked by Init (null before).
    const std::shared_ptr<engine::Texture>& GetGradientTexture() const { return gradientTexture; }
    /// The energy bar's mesh (a ring arc of the fill).
    const std::shared_ptr<engine::Mesh>& GetEnergyMesh() const { return energyMesh; }

    /// A flat ring on the ground between two radii, over the angle 0..`fraction` of a full turn starting
    /// forward and running clockwise seen from above, in one colour, facing up.
    static void BuildRing(engine::Mesh& mesh, float innerRadius, float outerRadius, float fraction,
                          int segments, const glm::vec4& color);

protected:
    void OnDestroy() override;

private:
    void RebuildEnergy();

    float energy = 0.0f;
    bool energyActive = true;
    std::shared_ptr<engine::Texture> gradientTexture;
    std::shared_ptr<engine::Mesh> energyMesh;
    engine::Ref<engine::SceneObject> energyObject;
    engine::Subscription radiusSubscription;
};

} // namespace game

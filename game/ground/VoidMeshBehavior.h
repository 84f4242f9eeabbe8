#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/ground/VoidMesh.h"

namespace engine
{
class Material;
class Mesh;
class MeshFilter;
class MeshRenderer;
class Texture;
} // namespace engine

namespace game
{

/// The inside of the hole on the scene object "Void": an open cylinder wall of the hole's radius below
/// the opening, drawn on the wall layer with no collider. It moves with the hole every frame and is
/// rebuilt on every radius change; its colour comes from the skin's gradient texture, which the wall's
/// shader reads by depth.
class VoidMeshBehavior : public engine::Component
{
public:
    /// Back to the first-use state at the end of a session (GameServices::Shutdown calls this).
    static void Shutdown();
    /// The layer the wall draws on.
    static constexpr int WALL_LAYER = 10;
    /// The material property holding the skin's 1 × 100 gradient.
    static constexpr const char* GRADIENT_PROPERTY = "_Gradient_Texture";
    /// The child that closes the wall's lower end, just above it, in the colour of the deep.
    static constexpr const char* FLOOR_NAME = "Floor";
    static constexpr float FLOOR_LIFT = 0.05f;
    static constexpr glm::vec4 FLOOR_COLOR{0.03f, 0.03f, 0.05f, 1.0f};

    /// The wall created last; SetTexture colours it.
    static VoidMeshBehavior* instance;

    /// Sets the ring's point count from the hole resolution (4 per unit), builds the wall for the
    /// hole's current radius and draws it with `material` (a wall material of its own when null).
    void Init(int holeResolution, std::shared_ptr<engine::Material> material);
    /// Rebuilds the wall for a new radius.
    void OnRadiusChanged(float radius);
    /// Gives the wall's material the skin's gradient (PlayerGraphics::SetWallGradient). Without a wall
    /// yet, the texture waits for the next wall's Init.
    static void SetTexture(std::shared_ptr<engine::Texture> texture);

    /// The wall's geometry as last built.
    const VoidMesh& Geometry() const { return geometry; }
    int PointsCount() const { return geometry.PointsCount(); }
    const std::shared_ptr<engine::Mesh>& GetMesh() const { return mesh; }
    engine::MeshRenderer* GetMeshRenderer() const { return meshRenderer; }

protected:
    void OnCreate() override;
    void OnLateUpdate() override;
    void OnDestroy() override;

private:
    void ApplyTexture();
    void CreateFloor(engine::SceneObject& wall);

    engine::MeshRenderer* meshRenderer = nullptr;
    engine::MeshFilter* meshFilter = nullptr;
    std::shared_ptr<engine::Mesh> mesh;
    VoidMesh geometry;
    engine::Subscription radiusSubscription;
    engine::Subscription gradientSubscription;
    engine::Ref<engine::SceneObject> floor;
};

} // namespace game

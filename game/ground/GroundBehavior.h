#pragma once

#include <array>
#include <memory>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/records/LevelBounds.h"
#include "game/ground/GroundMesh.h"

namespace engine
{
class Material;
class SceneObject;
} // namespace engine

namespace game
{

class GroundMeshBehavior;
class VoidMeshBehavior;

/// The level's ground: a flat plane at y = 0 with a round opening that follows the hole. Four fixed outer
/// strips frame a square round the level; four quadrant pieces fill the square up to the hole's circle
/// and are rebuilt every frame from the hole's position and radius, render surface and collider alike.
/// The hole's inner wall below the opening ("Void") is created and initialised here too.
///
/// Lives on the scene object "Ground Behavior" made by the level runtime, which calls Init once per run;
/// the square keeps the size of the first level built.
class GroundBehavior : public engine::Component
{
public:
    /// The fewest segments a quarter circle of the opening has.
    static constexpr int MIN_HOLE_RESOLUTION = GroundMesh::MIN_HOLE_RESOLUTION;

    GroundMeshBehavior* topGround = nullptr;
    GroundMeshBehavior* bottomGround = nullptr;
    GroundMeshBehavior* leftGround = nullptr;
    GroundMeshBehavior* rightGround = nullptr;
    GroundMeshBehavior* topLeftGround = nullptr;
    GroundMeshBehavior* topRightGround = nullptr;
    GroundMeshBehavior* bottomLeftGround = nullptr;
    GroundMeshBehavior* bottomRightGround = nullptr;
    /// Segments of each quarter circle of the opening, at least MIN_HOLE_RESOLUTION.
    int holeResolution = MIN_HOLE_RESOLUTION;
    /// Half the side of the inner square in x and z (both equal).
    glm::vec2 halfSize{0.0f};
    VoidMeshBehavior* voidMesh = nullptr;

    /// Builds the ground for the running level's bounds (LevelContext::Bounds):
    /// the outer strips round a square of half side 1.5 × the farthest placement coordinate, the
    /// quadrant pieces round the hole, and the inner wall with `holeResolution` × 4 sides. Null
    /// materials get built-in ones.
    void Init(int holeResolution, std::shared_ptr<engine::Material> groundMaterial,
              std::shared_ptr<engine::Material> voidMaterial);
    /// The same for explicitly given level bounds.
    void Init(int holeResolution, std::shared_ptr<engine::Material> groundMaterial,
              std::shared_ptr<engine::Material> voidMaterial, const LevelBounds& bounds);
    bool IsInitialised() const { return initialised; }

    /// Rebuild one quadrant piece round the hole's current position and radius.
    void CalculateTopLeft();
    void CalculateTopRight();
    void CalculateBottomRight();
    void CalculateBottomLeft();
    /// Build one outer strip (Init does).
    void CalculateTop();
    void CalculateBottom();
    void CalculateRight();
    void CalculateLeft();

    /// The piece of a kind.
    GroundMeshBehavior* GetPiece(GroundPiece piece) const;
    /// The material the pieces draw with.
    const std::shared_ptr<engine::Material>& GetGroundMaterial() const { return groundMaterial; }

    /// Names of the eight piece objects, in GroundPiece order, and of the wall's.
    static constexpr std::array<const char*, 8> PIECE_NAMES = {
        "Top Ground",      "Bottom Ground",    "Right Ground",        "Left Ground",
        "Top Left Ground", "Top Right Ground", "Bottom Right Ground", "Bottom Left Ground",
    };
    static constexpr const char* VOID_NAME = "Void";

protected:
    void OnCreate() override;
    void OnLateUpdate() override;
    void OnDestroy() override;

private:
    void CalculateQuadrant(GroundMeshBehavior* piece);

    std::array<engine::Ref<engine::SceneObject>, 9> created;
    std::shared_ptr<engine::Material> groundMaterial;
    bool initialised = false;
    // Where the quadrant pieces were last built round the hole.
    bool builtOnce = false;
    glm::vec3 builtPosition{0.0f};
    float builtRadius = 0.0f;
    glm::vec2 builtHalfSize{0.0f};
};

} // namespace game

/*
 * Builds the ground from eight pieces plus the hole's inner wall, and keeps the opening under the
 * hole. OnCreate makes the objects, Init gives them materials and sizes and must come after it,
 * and the late update then rebuilds the four quadrants when the hole's place, its radius or the
 * square's size has changed. The outer strips depend on the square alone, so they are built in
 * Init and left as they are. The pieces live on objects of their own, which OnDestroy removes.
 */
#include "game/ground/GroundBehavior.h"

#include <algorithm>
#include <cassert>

#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "game/records/LevelContext.h"
#include "game/ground/GroundMeshBehavior.h"
#include "game/ground/VoidMeshBehavior.h"
#include "game/hole/PlayerBehavior.h"

namespace game
{

void GroundBehavior::OnCreate()
{
    // The order must match both GroundPiece and PIECE_NAMES, because the index serves as kind and
    // as name: index 2 is Right and index 3 Left, unlike the order of the members in the class.
    // Swapping two entries would give a piece the wrong kind.
    GroundMeshBehavior** pieces[8] = {&topGround,     &bottomGround,   &rightGround,       &leftGround,
                                      &topLeftGround, &topRightGround, &bottomRightGround, &bottomLeftGround};
    for (int i = 0; i < 8; ++i)
    {
        engine::SceneObject* object = engine::SceneObject::Create(PIECE_NAMES[static_cast<std::size_t>(i)]);
        *pieces[i] = object->AddComponent<GroundMeshBehavior>(static_cast<GroundPiece>(i));
        created[static_cast<std::size_t>(i)] = object;
    }
    engine::SceneObject* wall = engine::SceneObject::Create(VOID_NAME);
    voidMesh = wall->AddComponent<VoidMeshBehavior>();
    // The ninth slot, after the eight pieces, holds the wall, so OnDestroy clears it in the same
    // loop.
    created[8] = wall;
}

void GroundBehavior::OnDestroy()
{
    // An object may already be gone, for instance when the whole scene is torn down, so each Ref
    // is asked before its object is destroyed. The raw component pointers would dangle afterwards
    // and are nulled.
    for (engine::Ref<engine::SceneObject>& object : created)
    {
        if (object.IsAlive())
        {
            engine::SceneObject::Destroy(object.Get());
        }
        object.Reset();
    }
    topGround = bottomGround = leftGround = rightGround = nullptr;
    topLeftGround = topRightGround = bottomLeftGround = bottomRightGround = nullptr;
    voidMesh = nullptr;
}

void GroundBehavior::Init(int resolution, std::shared_ptr<engine::Material> groundMat,
                          std::shared_ptr<engine::Material> voidMaterial)
{
    Init(resolution, std::move(groundMat), std::move(voidMaterial), LevelContext::Get().Bounds());
}

void GroundBehavior::Init(int resolution, std::shared_ptr<engine::Material> groundMat,
                          std::shared_ptr<engine::Material> voidMaterial, const LevelBounds& bounds)
{
    // The pieces come from OnCreate, so Init has to run after it; a build without asserts does not
    // check this.
    assert(topGround != nullptr && voidMesh != nullptr);
    holeResolution = GroundMesh::ClampResolution(resolution);
    // One material is shared by all eight pieces, so a change to it shows on the whole ground.
    if (!groundMat)
    {
        groundMat = std::make_shared<engine::Material>(engine::Shader::Find("Ground"), "Ground");
    }
    groundMaterial = std::move(groundMat);

    for (GroundMeshBehavior* strip : {topGround, bottomGround, rightGround, leftGround})
    {
        strip->Init(false, groundMaterial);
    }
    for (GroundMeshBehavior* quadrant : {topLeftGround, topRightGround, bottomRightGround, bottomLeftGround})
    {
        quadrant->Init(true, groundMaterial);
    }
    // The wall takes the resolution as given: 5 makes 20 sides, matching the 4 × 5 ground segments.
    voidMesh->Init(resolution, std::move(voidMaterial));

    // The size comes before any Calculate call, as strips and quadrants must agree on the square's
    // edge to meet without a gap.
    halfSize = GroundMesh::HalfSizeFor(bounds);
    CalculateTop();
    CalculateBottom();
    CalculateRight();
    CalculateLeft();
    initialised = true;

    // The opening exists from the start, so physics before the first frame already sees it.
    CalculateTopLeft();
    CalculateTopRight();
    CalculateBottomRight();
    CalculateBottomLeft();
    // Left false so that the first late update rebuilds the quadrants even when the hole has not
    // moved, and records what they were built for.
    builtOnce = false;
}

void GroundBehavior::OnLateUpdate()
{
    if (!initialised)
    {
        return;
    }
    // After every component's update, so the opening stands where the hole moved this frame. An
    // opening that stands where it stood needs no new pieces (menus, the finish, a hole at rest).
    glm::vec3 position = PlayerBehavior::Position();
    position.y = 0.0f;
    // Exact comparison is enough because the stored values are plain copies. With y flattened, a
    // hole moving only up or down causes no rebuild. A changed halfSize rebuilds the quadrants but
    // not the strips, which need their own Calculate calls.
    if (builtOnce && position == builtPosition && PlayerBehavior::radius == builtRadius && halfSize == builtHalfSize)
    {
        return;
    }
    builtOnce = true;
    builtPosition = position;
    builtRadius = PlayerBehavior::radius;
    builtHalfSize = halfSize;
    CalculateTopLeft();
    CalculateTopRight();
    CalculateBottomRight();
    CalculateBottomLeft();
}

// Reads the hole's state anew on each call, so the four quadrants have to be rebuilt together,
// with no movement between them, for their arcs to form one circle.
void GroundBehavior::CalculateQuadrant(GroundMeshBehavior* piece)
{
    glm::vec3 position = PlayerBehavior::Position();
    position.y = 0.0f;
    piece->BuildAroundHole(halfSize, position, PlayerBehavior::radius, holeResolution);
}

void GroundBehavior::CalculateTopLeft()
{
    CalculateQuadrant(topLeftGround);
}

void GroundBehavior::CalculateTopRight()
{
    CalculateQuadrant(topRightGround);
}

void GroundBehavior::CalculateBottomRight()
{
    CalculateQuadrant(bottomRightGround);
}

void GroundBehavior::CalculateBottomLeft()
{
    CalculateQuadrant(bottomLeftGround);
}

void GroundBehavior::CalculateTop()
{
    topGround->BuildStrip(halfSize);
}

void GroundBehavior::CalculateBottom()
{
    bottomGround->BuildStrip(halfSize);
}

void GroundBehavior::CalculateRight()
{
    rightGround->BuildStrip(halfSize);
}

void GroundBehavior::CalculateLeft()
{
    leftGround->BuildStrip(halfSize);
}

// Gives null for a value outside the eight kinds, and for every kind before OnCreate or after
// OnDestroy.
GroundMeshBehavior* GroundBehavior::GetPiece(GroundPiece piece) const
{
    switch (piece)
    {
    case GroundPiece::Top:
        return topGround;
    case GroundPiece::Bottom:
        return bottomGround;
    case GroundPiece::Right:
        return rightGround;
    case GroundPiece::Left:
        return leftGround;
    case GroundPiece::TopLeft:
        return topLeftGround;
    case GroundPiece::TopRight:
        return topRightGround;
    case GroundPiece::BottomRight:
        return bottomRightGround;
    case GroundPiece::BottomLeft:
        return bottomLeftGround;
    }
    return nullptr;
}

} // namespace game

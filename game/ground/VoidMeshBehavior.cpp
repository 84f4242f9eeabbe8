/*
 * Keeps the inner wall of the hole matched to the player: VoidMesh computes the geometry, this
 * component copies it into an engine mesh and moves the object to the player's position in late
 * update. OnCreate prepares the mesh, renderer, floor and subscriptions; Init has to follow, since
 * radius changes are ignored until it has set a point count. The gradient takes another route:
 * SetTexture hands it to PlayerGraphics, and ApplyTexture reads it back from there, in Init and
 * when the gradient subscription fires.
 */
#include "game/ground/VoidMeshBehavior.h"

#include "engine/core/Mesh.h"
#include "engine/core/MeshFilter.h"
#include "engine/core/SceneObject.h"
#include "engine/core/PrimitiveMesh.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "game/hole/PlayerBehavior.h"
#include "game/hole/PlayerGraphics.h"

namespace game
{

VoidMeshBehavior* VoidMeshBehavior::instance = nullptr;

void VoidMeshBehavior::OnCreate()
{
    instance = this;
    engine::SceneObject& object = GetSceneObject();
    mesh = std::make_shared<engine::Mesh>("Void");
    mesh->MarkFrequentlyUpdated();
    meshFilter = object.AddComponent<engine::MeshFilter>(mesh);
    meshRenderer = object.AddComponent<engine::MeshRenderer>();
    meshRenderer->castShadows = false;
    object.SetLayer(WALL_LAYER);
    CreateFloor(object);
    radiusSubscription = engine::Subscription(PlayerBehavior::OnRadiusChanged,
                                              [this](float radius) { OnRadiusChanged(radius); });
    // Only the wall created last takes a new skin's gradient.
    gradientSubscription = engine::Subscription(PlayerGraphics::OnWallGradient(), [this] {
        if (instance == this)
        {
            ApplyTexture();
        }
    });
}

void VoidMeshBehavior::CreateFloor(engine::SceneObject& wall)
{
    // A dark disc closing the wall's lower end: a big hole seen from a high camera shows its bottom, and
    // without a floor the sky would show through there.
    engine::SceneObject* floorObject = engine::SceneObject::Create(FLOOR_NAME, &wall);
    floorObject->GetTransform().SetLocalPosition(glm::vec3(0.0f, -VoidMesh::DEPTH + FLOOR_LIFT, 0.0f));
    // Zero scale keeps the disc invisible until the first rebuild in OnRadiusChanged gives it the
    // hole's width.
    floorObject->GetTransform().SetLocalScale(glm::vec3(0.0f));
    auto floorMesh = std::make_shared<engine::Mesh>(engine::PrimitiveMesh::Cylinder(0.5f, 0.02f, 40));
    floorObject->AddComponent<engine::MeshFilter>(std::move(floorMesh));
    auto* renderer = floorObject->AddComponent<engine::MeshRenderer>();
    renderer->castShadows = false;
    auto material = std::make_shared<engine::Material>(engine::Shader::Find("Unlit"), "Void Floor");
    material->SetMainColor(FLOOR_COLOR);
    renderer->SetSharedMaterial(std::move(material));
    floorObject->SetLayer(WALL_LAYER);
    floor = floorObject;
}

void VoidMeshBehavior::OnDestroy()
{
    // Both callbacks capture this, so the subscriptions must end with the component.
    radiusSubscription.Reset();
    gradientSubscription.Reset();
    // A wall created later may already have taken over the pointer, and its claim must survive
    // this one's end.
    if (instance == this)
    {
        instance = nullptr;
    }
}

void VoidMeshBehavior::Init(int holeResolution, std::shared_ptr<engine::Material> material)
{
    // This sets the point count, without which the call below would return at its guard; that call
    // then copies the geometry into the mesh and sizes the floor.
    geometry.Init(holeResolution, PlayerBehavior::radius);
    OnRadiusChanged(PlayerBehavior::radius);
    if (!material)
    {
        material = std::make_shared<engine::Material>(engine::Shader::Find("HoleWall"), "Void");
    }
    meshRenderer->SetSharedMaterial(std::move(material));
    ApplyTexture();
    GetTransform().SetPosition(PlayerBehavior::Position());
}

void VoidMeshBehavior::OnRadiusChanged(float radius)
{
    // Radius changes before Init have no ring to rebuild; Init builds it for the radius of that moment.
    if (geometry.PointsCount() == 0)
    {
        return;
    }
    geometry.OnRadiusChanged(radius);
    mesh->EditVertices() = geometry.Vertices();
    mesh->EditTriangles() = geometry.Triangles();
    // The bounds are derived from the vertices, so they are recomputed after the copy; otherwise
    // they would still describe the old radius.
    mesh->RecalculateBounds();
    mesh->MarkChanged();
    if (engine::SceneObject* floorObject = floor.Get())
    {
        // The disc is built with radius 0.5, so twice the hole's radius fits it: radius 3 gives
        // scale 6, and 0.5 × 6 = 3. The height keeps scale 1.
        floorObject->GetTransform().SetLocalScale(glm::vec3(2.0f * radius, 1.0f, 2.0f * radius));
    }
}

void VoidMeshBehavior::SetTexture(std::shared_ptr<engine::Texture> texture)
{
    PlayerGraphics::SetWallGradient(std::move(texture));
}

void VoidMeshBehavior::ApplyTexture()
{
    const std::shared_ptr<engine::Material>& material = meshRenderer->GetSharedMaterial();
    const std::shared_ptr<engine::Texture>& gradient = PlayerGraphics::WallGradient();
    // Either can be missing: the material before Init, the gradient before a skin has set one. The
    // material then stays as it is.
    if (material && gradient)
    {
        material->SetTexture(GRADIENT_PROPERTY, gradient);
    }
}

void VoidMeshBehavior::OnLateUpdate()
{
    GetTransform().SetPosition(PlayerBehavior::Position());
}

void VoidMeshBehavior::Shutdown()
{
    // Destroys nothing: a wall that still exists merely stops reacting to new gradients, because
    // it no longer equals instance.
    instance = nullptr;
}

} // namespace game

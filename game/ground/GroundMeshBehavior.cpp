#include "game/ground/GroundMeshBehavior.h"

#include <cassert>

#include "engine/core/Mesh.h"
#include "engine/core/MeshFilter.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace game
{

namespace
{

// Copies lists into a mesh in place: after the first build the mesh's storage is reused, so a rebuild
// every frame allocates nothing.
void CopyInto(engine::Mesh& target, const std::vector<glm::vec3>& vertices,
              const std::vector<uint32_t>& triangles)
{
    target.EditVertices() = vertices;
    target.EditTriangles() = triangles;
    target.RecalculateBounds();
    target.MarkChanged();
}

} // namespace

GroundMeshBehavior::GroundMeshBehavior(GroundPiece piece) : geometry(piece) {}

void GroundMeshBehavior::OnCreate()
{
    engine::SceneObject& object = GetSceneObject();
    mesh = std::make_shared<engine::Mesh>(object.GetName());
    colliderMesh = std::make_shared<engine::Mesh>(object.GetName() + " Collider");
    meshFilter = object.AddComponent<engine::MeshFilter>(mesh);
    meshRenderer = object.AddComponent<engine::MeshRenderer>();
    meshRenderer->castShadows = false;
    meshCollider = object.AddComponent<engine::MeshCollider>();
    meshCollider->SetSharedMesh(colliderMesh);
    object.SetLayer(GROUND_LAYER);
}

void GroundMeshBehavior::Init(bool dynamic, std::shared_ptr<engine::Material> material)
{
    assert(mesh && colliderMesh);
    if (dynamic)
    {
        mesh->MarkFrequentlyUpdated();
        colliderMesh->MarkFrequentlyUpdated();
    }
    meshRenderer->SetSharedMaterial(std::move(material));
}

void GroundMeshBehavior::Set(const std::vector<glm::vec3>& vertices, const std::vector<uint32_t>& triangles)
{
    geometry.Set(vertices, triangles);
    Upload();
}

void GroundMeshBehavior::BuildStrip(const glm::vec2& halfSize)
{
    geometry.BuildStrip(halfSize);
    Upload();
}

void GroundMeshBehavior::BuildAroundHole(const glm::vec2& halfSize, const glm::vec3& holePosition,
                                         float holeRadius, int holeResolution)
{
    geometry.BuildAroundHole(halfSize, holePosition, holeRadius, holeResolution);
    Upload();
}

void GroundMeshBehavior::Upload()
{
    assert(mesh && colliderMesh);
    CopyInto(*mesh, geometry.Vertices(), geometry.Triangles());
    CopyInto(*colliderMesh, geometry.ColliderVertices(), geometry.ColliderTriangles());
    // Switching the convex option on and off makes the collider take up its mesh's change before the
    // next physics step; the physics world refits the triangle surface in place.
    meshCollider->SetConvex(true);
    meshCollider->SetConvex(false);
}

} // namespace game

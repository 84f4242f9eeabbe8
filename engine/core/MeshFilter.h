#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Mesh.h"

namespace base
{
class FieldReader;
} // namespace base

namespace engine
{

/// Holds the mesh that the object's renderer draws (and its collider may use). The mesh is shared:
/// many filters may hold one mesh, and a change to it shows everywhere.
class MeshFilter : public Component
{
public:
    MeshFilter() = default;
    explicit MeshFilter(std::shared_ptr<Mesh> mesh) : sharedMesh(std::move(mesh)) {}

    /// Template fields: "primitive" (a PrimitiveMesh name with its "size"/"radius"/"height"/"segments"),
    /// or "parts" (a list of coloured primitive parts combined into one mesh, see MeshCombiner).
    /// Equal descriptions share one mesh, so copies of a template draw together.
    static void ReadFields(MeshFilter& filter, base::FieldReader& fields);
    /// Forgets which descriptions share a mesh (EngineServices::Shutdown); meshes in use stay.
    static void ClearCache();

    const std::shared_ptr<Mesh>& GetSharedMesh() const { return sharedMesh; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh) { sharedMesh = std::move(mesh); }

private:
    std::shared_ptr<Mesh> sharedMesh;
};

} // namespace engine

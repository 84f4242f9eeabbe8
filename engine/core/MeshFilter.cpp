/*
 * Turns a template's mesh description into a mesh, building equal descriptions once while the
 * result is in use. ReadFields looks the description up in the cache and, on a miss, builds either
 * one primitive or a combination of parts, both through ReadPrimitive. A mesh enters the cache
 * after its whole description was read, so a failed read leaves both the cache and the filter as
 * they were.
 */
#include "engine/core/MeshFilter.h"

#include <unordered_map>

#include <glm/gtc/matrix_transform.hpp>

#include "base/FieldReader.h"
#include "engine/core/MeshCombiner.h"
#include "engine/core/PrimitiveMesh.h"
#include "engine/core/ServiceSlot.h"
#include "engine/core/Transform.h"

namespace engine
{
namespace
{
// Copies of one template share one mesh, so they batch into one draw.
ServiceSlot<std::unordered_map<std::string, std::weak_ptr<Mesh>>> sharedMeshesSlot;

std::unordered_map<std::string, std::weak_ptr<Mesh>>& SharedMeshes() { return sharedMeshesSlot.Get(); }

bool ReadPrimitive(base::FieldReader& fields, Mesh& out)
{
    const std::string primitive = fields.RequiredString("primitive");
    const glm::vec3 size = fields.Vec3("size", glm::vec3(1.0f));
    const int segments = fields.Int("segments", 16, 3, 256);
    if (!fields.Ok())
        return false;
    if (!PrimitiveMesh::ByName(primitive, size, segments, out))
    {
        fields.Fail("primitive", "unknown primitive \"" + primitive + "\"");
        return false;
    }
    if (fields.Bool("flat", false))
        PrimitiveMesh::Flatten(out);
    return true;
}
} // namespace

void MeshFilter::ReadFields(MeshFilter& filter, base::FieldReader& fields)
{
    const bool hasPrimitive = fields.Has("primitive");
    const bool hasParts = fields.Has("parts");
    // With neither field the filter keeps the mesh it has; with both, "primitive" wins and "parts"
    // is not read.
    if (!hasPrimitive && !hasParts)
        return;
    // The key is the description's text, so any difference in it, even in the order of the fields,
    // gives a separate mesh.
    const std::string key = fields.Json().dump();
    // An entry whose mesh has been freed fails to lock; the code then builds anew and overwrites
    // that entry.
    if (const auto it = SharedMeshes().find(key); it != SharedMeshes().end())
        if (std::shared_ptr<Mesh> shared = it->second.lock())
        {
            filter.sharedMesh = std::move(shared);
            return;
        }

    auto mesh = std::make_shared<Mesh>();
    if (hasPrimitive)
    {
        if (!ReadPrimitive(fields, *mesh))
            return;
        // One colour per vertex, so this must follow ReadPrimitive, which settles the vertices,
        // flattening included.
        if (fields.Has("color"))
            mesh->SetColors(std::vector<glm::vec4>(mesh->GetVertices().size(), fields.Color("color", glm::vec4(1.0f))));
    }
    else
    {
        MeshCombiner combiner;
        const std::size_t count = fields.ArraySize("parts", true);
        base::FieldReader parts = fields.Child("parts");
        for (std::size_t i = 0; i < count && fields.Ok(); ++i)
        {
            base::FieldReader part = parts.Element(i);
            Mesh shape;
            if (!ReadPrimitive(part, shape))
                return;
            const glm::vec3 position = part.Vec3("position", glm::vec3(0.0f));
            const glm::vec3 rotation = part.Vec3("rotation", glm::vec3(0.0f));
            const glm::vec3 scale = part.Vec3("scale", glm::vec3(1.0f));
            const glm::vec4 color = part.Color("color", glm::vec4(1.0f));
            // Applied right to left: scale, rotation, translation. With scale 2, no rotation and
            // position (0, 1, 0), the point (0.5, 0, 0) becomes (1, 0, 0) and then (1, 1, 0).
            const glm::mat4 transform = glm::translate(glm::mat4(1.0f), position) *
                                        glm::mat4_cast(Transform::EulerToQuat(rotation)) *
                                        glm::scale(glm::mat4(1.0f), scale);
            combiner.Add(shape, transform, color);
        }
        // A bad field also ends the loop early, so this check keeps a half-read list from becoming
        // a shared mesh.
        if (!fields.Ok())
            return;
        *mesh = combiner.Build();
    }
    mesh->SetName(fields.String("name", "TemplateMesh"));
    // The cache takes a weak reference and the filter the owning one. The order matters: after the
    // move, mesh is null.
    SharedMeshes()[key] = mesh;
    filter.sharedMesh = std::move(mesh);
}

void MeshFilter::ClearCache() { sharedMeshesSlot.Shutdown(); }

} // namespace engine

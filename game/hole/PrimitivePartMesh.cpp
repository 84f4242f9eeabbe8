/*
 * Turns lists of primitive parts into single meshes and caches them by content. Shared makes a
 * byte key from the parts and calls Build only when the cache has no mesh for it; Build places
 * cached unit shapes with each part's transform and colour and merges them. The cache and the
 * material sit in session slots that ClearCache empties, whereas the unit shapes are function
 * statics and stay for the whole process.
 */
#include "game/hole/PrimitivePartMesh.h"

#include <array>
#include <string>
#include <unordered_map>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Mesh.h"
#include "engine/core/MeshCombiner.h"
#include "engine/core/PrimitiveMesh.h"
#include "engine/core/ServiceSlot.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"

namespace game
{

namespace
{

// The exact bytes of a look: equal parts give equal keys.
std::string KeyOf(const std::vector<PrimitivePart>& parts)
{
    std::string key;
    key.reserve(parts.size() * (sizeof(int) + 13 * sizeof(float)));
    for (const PrimitivePart& part : parts)
    {
        // Fields are copied one by one so that padding inside the struct cannot make equal parts
        // differ. With 4-byte ints and floats a part takes 56 bytes. The order of the parts counts
        // too: the same parts listed differently get a separate mesh.
        const int shape = static_cast<int>(part.shape);
        const float values[13] = {part.position.x, part.position.y, part.position.z, part.rotation.x,
                                  part.rotation.y, part.rotation.z, part.scale.x,    part.scale.y,
                                  part.scale.z,    part.color.r,    part.color.g,    part.color.b,
                                  part.color.a};
        key.append(reinterpret_cast<const char*>(&shape), sizeof(shape));
        key.append(reinterpret_cast<const char*>(values), sizeof(values));
    }
    return key;
}

engine::ServiceSlot<std::unordered_map<std::string, std::shared_ptr<engine::Mesh>>> cacheSlot;

std::unordered_map<std::string, std::shared_ptr<engine::Mesh>>& Cache() { return cacheSlot.Get(); }

// The one material every part draws with, made on first use in a session.
engine::ServiceSlot<std::shared_ptr<engine::Material>> materialSlot;

const engine::Mesh& CachedUnit(PrimitiveShape shape)
{
    // Indexed by the enum's numeric value, so the order here must match PrimitiveShape, and a new
    // shape needs an entry here as well as a case in Unit. Built once, on the first call.
    static const std::array<engine::Mesh, 5> units = {
        PrimitivePartMesh::Unit(PrimitiveShape::Box),      PrimitivePartMesh::Unit(PrimitiveShape::Sphere),
        PrimitivePartMesh::Unit(PrimitiveShape::Cylinder), PrimitivePartMesh::Unit(PrimitiveShape::Cone),
        PrimitivePartMesh::Unit(PrimitiveShape::Capsule),
    };
    return units[static_cast<std::size_t>(shape)];
}

} // namespace

engine::Mesh PrimitivePartMesh::Unit(PrimitiveShape shape)
{
    engine::Mesh mesh;
    switch (shape)
    {
    case PrimitiveShape::Box:
        mesh = engine::PrimitiveMesh::Box(glm::vec3(1.0f));
        break;
    case PrimitiveShape::Sphere:
        mesh = engine::PrimitiveMesh::Sphere(0.5f, SEGMENTS, RINGS);
        break;
    case PrimitiveShape::Cylinder:
        mesh = engine::PrimitiveMesh::Cylinder(0.5f, 1.0f, SEGMENTS);
        break;
    case PrimitiveShape::Cone:
        mesh = engine::PrimitiveMesh::Cone(0.5f, 1.0f, SEGMENTS);
        break;
    case PrimitiveShape::Capsule:
        mesh = engine::PrimitiveMesh::Capsule(0.5f, 2.0f, SEGMENTS, 2);
        break;
    }
    // Done on the unit shape, so the work happens once per cached shape and not for every part
    // that uses it.
    engine::PrimitiveMesh::Flatten(mesh);
    return mesh;
}

std::shared_ptr<engine::Mesh> PrimitivePartMesh::Build(const std::vector<PrimitivePart>& parts)
{
    engine::MeshCombiner combiner;
    for (const PrimitivePart& part : parts)
    {
        // Read from right to left: scale, then rotate, then move. A box scaled to (2, 1, 1), given
        // a quarter turn about y and moved to (3, 0, 0) spans x 2.5 to 3.5 and z -1 to 1. Another
        // order would skew it or shift its position.
        const glm::mat4 transform = glm::translate(glm::mat4(1.0f), part.position) *
                                    glm::mat4_cast(engine::Transform::EulerToQuat(part.rotation)) *
                                    glm::scale(glm::mat4(1.0f), part.scale);
        combiner.Add(CachedUnit(part.shape), transform, part.color);
    }
    auto mesh = std::make_shared<engine::Mesh>(combiner.Build());
    mesh->SetName("Primitive Parts");
    return mesh;
}

std::shared_ptr<engine::Mesh> PrimitivePartMesh::Shared(const std::vector<PrimitivePart>& parts)
{
    const std::string key = KeyOf(parts);
    // The lookup inserts an empty pointer for a new key, and the reference lets the built mesh go
    // straight into that entry without a second lookup.
    std::shared_ptr<engine::Mesh>& slot = Cache()[key];
    if (!slot)
    {
        slot = Build(parts);
    }
    return slot;
}

const std::shared_ptr<engine::Material>& PrimitivePartMesh::SharedMaterial()
{
    std::shared_ptr<engine::Material>& material = materialSlot.Get();
    if (!material)
        material = std::make_shared<engine::Material>(nullptr, "Primitive Parts");
    return material;
}

void PrimitivePartMesh::ClearCache()
{
    // Meshes and the material are shared pointers, so dropping them here does not pull them from
    // renderers that still hold them; the next request builds new ones.
    cacheSlot.Shutdown();
    materialSlot.Shutdown();
}

std::size_t PrimitivePartMesh::CacheSize()
{
    return Cache().size();
}

} // namespace game

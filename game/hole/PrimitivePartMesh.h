#pragma once

#include <memory>
#include <vector>

#include "game/records/PrimitivePart.h"

namespace engine
{
class Material;
class Mesh;
} // namespace engine

namespace game
{

/// Turns authored looks (lists of coloured unit primitives) into meshes: one mesh per look with vertex
/// colours and faceted normals, so a prop is one draw and every copy of it shares the mesh, which lets
/// the renderer draw all copies in one instanced call. Props, skins, customers and finish decorations
/// use it.
class PrimitivePartMesh
{
public:
    /// Segments round the curved primitives: low enough for the low-poly look and small meshes.
    static constexpr int SEGMENTS = 10;
    static constexpr int RINGS = 5;

    /// The mesh of a look, shared by every caller asking for equal parts (compared by value) and kept for
    /// the run: looks are few (a catalogue of props, skins and customers).
    static std::shared_ptr<engine::Mesh> Shared(const std::vector<PrimitivePart>& parts);
    /// A new mesh of a look, not shared.
    static std::shared_ptr<engine::Mesh> Build(const std::vector<PrimitivePart>& parts);
    /// The unit primitive of a shape, centred on its origin (see PrimitiveShape).
    static engine::Mesh Unit(PrimitiveShape shape);

    /// The lit material that draws vertex-coloured looks, shared so that looks batch together.
    static const std::shared_ptr<engine::Material>& SharedMaterial();

    /// Forgets the shared meshes and the shared material (those in use stay alive with their users);
    /// the game's shutdown calls it.
    static void ClearCache();
    /// Number of looks in the cache.
    static std::size_t CacheSize();
};

} // namespace game

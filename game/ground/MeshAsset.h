#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "base/Result.h"

namespace engine
{
class Mesh;
}

namespace game
{

/// An authored mesh resource: vertices, triangle indices and optional per-vertex colours, as
///     {"vertices": [[x, y, z], ...], "triangles": [0, 1, 2, ...], "colors": [[r, g, b, a], ...]}
/// The playground's hole (data/Ground/HoleMesh, written by tools/holemesh.py) is one.
class MeshAsset
{
public:
    /// Loads and checks a mesh resource by path without extension. A failure names the file and the
    /// field ("Ground/HoleMesh: triangles[7]: index 90 beyond the 60 vertices").
    static base::Result<std::shared_ptr<engine::Mesh>> Load(const std::string& resourcePath);
    /// The same from a parsed description labelled `label`.
    static base::Result<std::shared_ptr<engine::Mesh>> FromJson(const nlohmann::ordered_json& description,
                                                                const std::string& label);
};

} // namespace game

/*
 * Turns a JSON description into an engine mesh, checking the data before a mesh object is created.
 * Load fetches the parsed JSON and passes it to FromJson, which reads positions, then indices,
 * then optional colours, because the last two are checked against the number of positions. The
 * first fault fills the error string and returns null, so a caller gets a complete mesh or none.
 * Normals and bounds are computed from the loaded data, not read from it.
 */
#include "game/ground/MeshAsset.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Resources.h"
#include "engine/core/Mesh.h"

namespace game
{
namespace
{

// Caps each list ReadTuples reads, colours as well as positions, before memory is reserved for it.
constexpr std::size_t MAX_VERTICES = 65536;
constexpr float MAX_COORDINATE = 10000.0f;

// A list of `width`-number arrays; false with the element named on the first bad one.
bool ReadTuples(const nlohmann::ordered_json& list, const std::string& where, std::size_t width, float limit,
                std::vector<glm::vec4>& out, std::string& error)
{
    if (!list.is_array() || list.size() > MAX_VERTICES)
    {
        error = where + ": expected a list of at most " + std::to_string(MAX_VERTICES) + " entries";
        return false;
    }
    out.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        const nlohmann::ordered_json& item = list[i];
        // Components past `width` keep the 1 set here. `width` must not exceed 4, the size of the
        // vector.
        glm::vec4 value(1.0f);
        bool ok = item.is_array() && item.size() == width;
        for (std::size_t k = 0; ok && k < width; ++k)
        {
            // The type test comes first because get<double> throws on a string or null. The range
            // is compared in double, before narrowing, so 1e300 is refused here instead of
            // overflowing a float.
            ok = item[k].is_number() && std::isfinite(item[k].get<double>()) &&
                 std::abs(item[k].get<double>()) <= static_cast<double>(limit);
            if (ok)
                value[static_cast<glm::length_t>(k)] = item[k].get<float>();
        }
        if (!ok)
        {
            error = where + "[" + std::to_string(i) + "]: expected " + std::to_string(width) + " numbers within ±" +
                    std::to_string(static_cast<int>(limit));
            return false;
        }
        out.push_back(value);
    }
    return true;
}

} // namespace

std::shared_ptr<engine::Mesh> MeshAsset::Load(const std::string& resourcePath, std::string& error)
{
    const std::optional<nlohmann::ordered_json> description = engine::Resources::LoadJson(resourcePath);
    if (!description)
    {
        error = resourcePath + ": missing or not JSON";
        return nullptr;
    }
    return FromJson(*description, resourcePath, error);
}

std::shared_ptr<engine::Mesh> MeshAsset::FromJson(const nlohmann::ordered_json& description, const std::string& label,
                                                  std::string& error)
{
    if (!description.is_object() || !description.contains("vertices") || !description.contains("triangles"))
    {
        error = label + ": expected an object with \"vertices\" and \"triangles\"";
        return nullptr;
    }
    std::vector<glm::vec4> points;
    if (!ReadTuples(description["vertices"], label + ": vertices", 3, MAX_COORDINATE, points, error))
        return nullptr;
    const nlohmann::ordered_json& indexList = description["triangles"];
    if (!indexList.is_array() || indexList.size() % 3 != 0)
    {
        error = label + ": triangles: expected a list of indices, three per triangle";
        return nullptr;
    }
    std::vector<std::uint32_t> triangles;
    triangles.reserve(indexList.size());
    for (std::size_t i = 0; i < indexList.size(); ++i)
    {
        const nlohmann::ordered_json& index = indexList[i];
        // Only whole-number JSON values pass, so 2.0 is refused. Reading 64 bits wide catches
        // negative and oversized values before the narrowing below: with 60 points, 59 is accepted
        // and 60 is not.
        if (!index.is_number_integer() || index.get<std::int64_t>() < 0 ||
            index.get<std::int64_t>() >= static_cast<std::int64_t>(points.size()))
        {
            error = label + ": triangles[" + std::to_string(i) + "]: expected a vertex index below " +
                    std::to_string(points.size());
            return nullptr;
        }
        triangles.push_back(index.get<std::uint32_t>());
    }
    std::vector<glm::vec4> colors;
    if (description.contains("colors"))
    {
        if (!ReadTuples(description["colors"], label + ": colors", 4, 1.0f, colors, error))
            return nullptr;
        // A missing "colors" field is fine, but a present one must match: an empty list is refused
        // whenever there are vertices.
        if (colors.size() != points.size())
        {
            error = label + ": colors: expected one colour per vertex (" + std::to_string(points.size()) + ")";
            return nullptr;
        }
    }

    auto mesh = std::make_shared<engine::Mesh>(label);
    std::vector<glm::vec3> vertices;
    vertices.reserve(points.size());
    // The conversion to three components drops the filler fourth one.
    for (const glm::vec4& p : points)
        vertices.emplace_back(p);
    mesh->SetVertices(std::move(vertices));
    mesh->SetTriangles(std::move(triangles));
    if (!colors.empty())
        mesh->SetColors(std::move(colors));
    // Normals depend on both positions and triangles, so this must follow the setters above.
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    return mesh;
}

} // namespace game

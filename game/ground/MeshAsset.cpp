/*
 * Turns a JSON description into a ready engine mesh, or into a failure whose text says what was
 * wrong and where. Loading by path only fetches the JSON and passes it on with the path as its
 * label, so both entry points apply the same checks. Positions are read first, because the
 * triangle indices and the colours are then checked against their count. The mesh is created after
 * the last check, so a failure never leaves a half-filled one behind.
 */
#include "game/ground/MeshAsset.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "base/FieldReader.h"
#include "engine/core/Resources.h"
#include "engine/core/Mesh.h"

namespace game
{
namespace
{

// Checked before a list's size is used to reserve memory, so an oversized list fails without a
// large allocation.
constexpr std::size_t MAX_VERTICES = 65536;
constexpr float MAX_COORDINATE = 10000.0f;

// A list of `width`-number arrays; false with the element named on the first bad one.
bool ReadTuples(const base::FieldReader& list, const std::string& where, std::size_t width, float limit,
                std::vector<glm::vec4>& out, std::string& error)
{
    if (!list.IsArray() || list.Size() > MAX_VERTICES)
    {
        error = where + ": expected a list of at most " + std::to_string(MAX_VERTICES) + " entries";
        return false;
    }
    out.reserve(list.Size());
    for (std::size_t i = 0; i < list.Size(); ++i)
    {
        const base::FieldReader item = list.Item(i);
        // A three-number entry leaves the fourth component at 1; positions drop it again when they
        // are copied to vec3.
        glm::vec4 value(1.0f);
        bool ok = item.IsArray() && item.Size() == width;
        for (std::size_t k = 0; ok && k < width; ++k)
        {
            const base::FieldReader component = item.Item(k);
            // The order matters: the value is taken only once it is known to be a number, and its
            // range is tested in double before it is narrowed to float.
            ok = component.IsNumber() && std::isfinite(component.AsNumber()) &&
                 std::abs(component.AsNumber()) <= static_cast<double>(limit);
            if (ok)
                value[static_cast<glm::length_t>(k)] = static_cast<float>(component.AsNumber());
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

using Loaded = base::Result<std::shared_ptr<engine::Mesh>>;

} // namespace

base::Result<std::shared_ptr<engine::Mesh>> MeshAsset::Load(const std::string& resourcePath)
{
    const std::optional<nlohmann::ordered_json> description = engine::Resources::LoadJson(resourcePath);
    if (!description)
    {
        return Loaded::Failure(resourcePath + ": missing or not JSON");
    }
    return FromJson(*description, resourcePath);
}

base::Result<std::shared_ptr<engine::Mesh>> MeshAsset::FromJson(const nlohmann::ordered_json& description,
                                                                const std::string& label)
{
    std::string error;
    const base::FieldReader fields(description, label);
    if (!fields.IsObject() || !fields.Has("vertices") || !fields.Has("triangles"))
    {
        return Loaded::Failure(label + ": expected an object with \"vertices\" and \"triangles\"");
    }
    std::vector<glm::vec4> points;
    if (!ReadTuples(fields.Member("vertices"), label + ": vertices", 3, MAX_COORDINATE, points, error))
        return Loaded::Failure(error);
    const base::FieldReader indexList = fields.Member("triangles");
    // An empty list passes, since 0 % 3 is 0; seven entries leave a remainder of 1 and fail.
    if (!indexList.IsArray() || indexList.Size() % 3 != 0)
    {
        return Loaded::Failure(label + ": triangles: expected a list of indices, three per triangle");
    }
    std::vector<std::uint32_t> triangles;
    triangles.reserve(indexList.Size());
    for (std::size_t i = 0; i < indexList.Size(); ++i)
    {
        const base::FieldReader index = indexList.Item(i);
        // Compared as signed 64-bit numbers before the cast, so -1 is refused instead of wrapping
        // to a huge index. With 60 points, 59 passes and 60 fails.
        if (!index.IsWholeNumber() || index.AsWholeNumber() < 0 ||
            index.AsWholeNumber() >= static_cast<std::int64_t>(points.size()))
        {
            return Loaded::Failure(label + ": triangles[" + std::to_string(i) +
                                   "]: expected a vertex index below " + std::to_string(points.size()));
        }
        triangles.push_back(static_cast<std::uint32_t>(index.AsWholeNumber()));
    }
    std::vector<glm::vec4> colors;
    if (fields.Has("colors"))
    {
        if (!ReadTuples(fields.Member("colors"), label + ": colors", 4, 1.0f, colors, error))
            return Loaded::Failure(error);
        // An empty colour list gets this far and fails here, unless there are no vertices either.
        if (colors.size() != points.size())
        {
            return Loaded::Failure(label + ": colors: expected one colour per vertex (" +
                                   std::to_string(points.size()) + ")");
        }
    }

    auto mesh = std::make_shared<engine::Mesh>(label);
    std::vector<glm::vec3> vertices;
    vertices.reserve(points.size());
    for (const glm::vec4& p : points)
        vertices.emplace_back(p);
    mesh->SetVertices(std::move(vertices));
    mesh->SetTriangles(std::move(triangles));
    if (!colors.empty())
        mesh->SetColors(std::move(colors));
    // Both derive from the geometry, so they follow the setters above.
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    return Loaded::Success(std::move(mesh));
}

} // namespace game

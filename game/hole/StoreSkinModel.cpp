/*
 * Assembles the store preview of a skin from three plain meshes and the live hole graphics. Create
 * makes a root, hangs the ground ring, the wall and the bottom disc under it through AddLook, then
 * spawns PlayerGraphics on the same root and sets its energy. The ground's inner edge, the wall
 * and the bottom all use radius 1, so the parts meet without a gap.
 */
#include "game/hole/StoreSkinModel.h"

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Mesh.h"
#include "engine/core/MeshFilter.h"
#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"
#include "game/hole/PlayerGraphics.h"
#include "game/hole/PrimitivePartMesh.h"
#include "game/meta/SkinTemplate.h"

namespace game
{
namespace
{
constexpr float TWO_PI = 6.28318530717958647692f;
constexpr int SEGMENTS = 48;
constexpr int WALL_BANDS = 8;
const glm::vec4 GROUND_COLOR{0.55f, 0.8f, 0.42f, 1.0f};

// Adds one mesh as a child, raised by height. The shared material draws vertex colours, so the
// mesh must bring its own.
void AddLook(const char* name, engine::SceneObject& parent, std::shared_ptr<engine::Mesh> mesh, float height)
{
    engine::SceneObject* object = engine::SceneObject::Create(name, &parent);
    object->GetTransform().SetLocalPosition(glm::vec3(0.0f, height, 0.0f));
    object->AddComponent<engine::MeshFilter>(std::move(mesh));
    object->AddComponent<engine::MeshRenderer>(PrimitivePartMesh::SharedMaterial())->castShadows = false;
}

// The inside of a cylinder of radius 1 from the ground down to WALL_DEPTH, facing the axis, its colour
// running down the ramp from time 1 at the rim to time 0 at the bottom.
std::shared_ptr<engine::Mesh> Wall(const SkinTemplate& skin)
{
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec4> colors;
    std::vector<std::uint32_t> triangles;
    for (int band = 0; band <= WALL_BANDS; ++band)
    {
        // Band 2 of 8 gives t = 0.75 and y = -0.4; the last band gives t = 0 at the full depth of
        // -1.6.
        const float t = 1.0f - static_cast<float>(band) / static_cast<float>(WALL_BANDS);
        const float y = -StoreSkinModel::WALL_DEPTH * static_cast<float>(band) / static_cast<float>(WALL_BANDS);
        const glm::vec4 color = skin.holeGradient.Evaluate(t);
        // Runs one step past the last segment, so each row has 49 vertices and its last one closes
        // the circle on the first.
        for (int i = 0; i <= SEGMENTS; ++i)
        {
            const float angle = TWO_PI * static_cast<float>(i) / static_cast<float>(SEGMENTS);
            const glm::vec3 out(std::sin(angle), 0.0f, std::cos(angle));
            vertices.push_back(out + glm::vec3(0.0f, y, 0.0f));
            normals.push_back(-out);
            colors.push_back(color);
        }
    }
    const std::uint32_t row = SEGMENTS + 1;
    for (std::uint32_t band = 0; band < WALL_BANDS; ++band)
    {
        for (std::uint32_t i = 0; i < SEGMENTS; ++i)
        {
            // Rows lie one after another, 49 vertices each: band 1, segment 3 has top = 52 and
            // bottom = 101, giving triangles 52, 53, 101 and 53, 102, 101.
            const std::uint32_t top = band * row + i;
            const std::uint32_t bottom = top + row;
            // Clockwise as seen from the axis: the faces look inwards.
            triangles.insert(triangles.end(), {top, top + 1, bottom, top + 1, bottom + 1, bottom});
        }
    }
    auto mesh = std::make_shared<engine::Mesh>("Store Preview Wall");
    mesh->SetVertices(std::move(vertices));
    mesh->SetNormals(std::move(normals));
    mesh->SetColors(std::move(colors));
    mesh->SetTriangles(std::move(triangles));
    mesh->RecalculateBounds();
    return mesh;
}

std::shared_ptr<engine::Mesh> Ring(float inner, float outer, const glm::vec4& color)
{
    auto mesh = std::make_shared<engine::Mesh>("Store Preview Ring");
    PlayerGraphics::BuildRing(*mesh, inner, outer, 1.0f, SEGMENTS, color);
    return mesh;
}
} // namespace

engine::SceneObject* StoreSkinModel::Create(const SkinTemplate& skin, engine::SceneObject* parent)
{
    engine::SceneObject* model = engine::SceneObject::Create("Skin Preview", parent);
    AddLook("Ground", *model, Ring(1.0f, GROUND_RADIUS, GROUND_COLOR), 0.0f);
    AddLook("Wall", *model, Wall(skin), 0.0f);
    // An inner radius of 0 closes the ring into a disc. Its colour is the ramp at time 0, the same
    // as the wall's lowest row, so no edge shows where they meet.
    AddLook("Bottom", *model, Ring(0.0f, 1.0f, skin.holeGradient.Evaluate(0.0f)), -WALL_DEPTH);
    PlayerGraphics* graphics = PlayerGraphics::Spawn(skin, model);
    graphics->SetEnergy(ENERGY);
    return model;
}

} // namespace game

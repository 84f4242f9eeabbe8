/*
 * Builds the hole's skin from flat ring meshes and keeps it in step with the hole. Spawn assembles
 * the child objects and the energy mesh; Init then bakes the wall texture, publishes it and
 * subscribes to the radius event, and until it runs the skin keeps scale 1. From then on a radius
 * change only rescales the root, while an energy change rebuilds one arc mesh. The wall gradient
 * lives in a session slot outside the skins, so it outlasts the skin that set it.
 */
#include "game/hole/PlayerGraphics.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mesh.h"
#include "engine/core/MeshFilter.h"
#include "engine/core/SceneObject.h"
#include "engine/core/ServiceSlot.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "game/hole/PlayerBehavior.h"
#include "game/hole/PrimitivePartMesh.h"

namespace game
{

namespace
{

constexpr float TWO_PI = 6.28318530717958647692f;

struct WallGradientState
{
    std::shared_ptr<engine::Texture> texture;
    engine::Event<> changed;
};

engine::ServiceSlot<WallGradientState> wallGradientSlot;

// Every look made here draws with the one shared material, so its colours must come from the
// mesh's vertex colours.
engine::SceneObject* AddLook(const char* name, engine::SceneObject& parent,
                             std::shared_ptr<engine::Mesh> mesh)
{
    engine::SceneObject* object = engine::SceneObject::Create(name, &parent);
    object->AddComponent<engine::MeshFilter>(std::move(mesh));
    auto* renderer = object->AddComponent<engine::MeshRenderer>(PrimitivePartMesh::SharedMaterial());
    renderer->castShadows = false;
    return object;
}

} // namespace

void PlayerGraphics::SetWallGradient(std::shared_ptr<engine::Texture> texture)
{
    WallGradientState& state = wallGradientSlot.Get();
    // Stored before the event is raised, so a listener that reads WallGradient gets the new
    // texture.
    state.texture = std::move(texture);
    state.changed.Invoke();
}

const std::shared_ptr<engine::Texture>& PlayerGraphics::WallGradient() { return wallGradientSlot.Get().texture; }

engine::Event<>& PlayerGraphics::OnWallGradient() { return wallGradientSlot.Get().changed; }

void PlayerGraphics::Shutdown() { wallGradientSlot.Shutdown(); }

void PlayerGraphics::BuildRing(engine::Mesh& mesh, float innerRadius, float outerRadius, float fraction,
                               int segments, const glm::vec4& color)
{
    fraction = std::clamp(fraction, 0.0f, 1.0f);
    // Rounds the segment count up and spreads the arc evenly over it, so the end lands exactly on
    // the fraction. With 48 segments, 0.25 gives 12 steps of 7.5 degrees; 0.26 gives 13 steps of
    // 7.2 degrees, ending at 93.6.
    const int count = std::max(1, static_cast<int>(std::ceil(fraction * static_cast<float>(segments))));
    std::vector<glm::vec3> vertices;
    std::vector<uint32_t> triangles;
    // At fraction 0 both lists stay empty, and passing them on below empties a mesh that held an
    // arc before.
    if (fraction > 0.0f)
    {
        vertices.reserve(2 * static_cast<std::size_t>(count + 1));
        // Runs to count inclusive because the last segment needs a closing pair: 12 segments take
        // 26 vertices. On a full turn that pair lies over the first one.
        for (int i = 0; i <= count; ++i)
        {
            // Forward turned towards right: clockwise seen from above.
            const float angle = TWO_PI * fraction * static_cast<float>(i) / static_cast<float>(count);
            const glm::vec3 direction(std::sin(angle), 0.0f, std::cos(angle));
            vertices.push_back(direction * innerRadius);
            vertices.push_back(direction * outerRadius);
        }
        for (uint32_t i = 0; i < static_cast<uint32_t>(count); ++i)
        {
            const uint32_t inner = 2 * i;
            const uint32_t outer = inner + 1;
            // (inner, outer, next inner) turns clockwise seen from above: the faces look up.
            triangles.insert(triangles.end(), {inner, outer, inner + 2, inner + 2, outer, outer + 2});
        }
    }
    const std::size_t n = vertices.size();
    mesh.SetVertices(std::move(vertices));
    mesh.SetTriangles(std::move(triangles));
    mesh.SetNormals(std::vector<glm::vec3>(n, glm::vec3(0.0f, 1.0f, 0.0f)));
    mesh.SetColors(std::vector<glm::vec4>(n, color));
    mesh.RecalculateBounds();
}

PlayerGraphics* PlayerGraphics::Spawn(const SkinTemplate& skin, engine::SceneObject* parent)
{
    engine::SceneObject* object = engine::SceneObject::Create("Skin", parent);
    object->GetTransform().SetLocal(glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f), glm::vec3(1.0f));

    auto rim = std::make_shared<engine::Mesh>("Skin Rim");
    BuildRing(*rim, 1.0f, 1.0f + skin.rimWidth, 1.0f, RIM_SEGMENTS, skin.rimColor);
    // The lift is scaled with the skin: at hole radius 5 the root's scale is 4.9, so the rim
    // floats 0.049 above the hole's origin.
    AddLook("Rim", *object, std::move(rim))->GetTransform().SetLocalPosition(glm::vec3(0.0f, LIFT, 0.0f));
    if (!skin.parts.empty())
    {
        AddLook("Decorations", *object, PrimitivePartMesh::Shared(skin.parts));
    }

    auto* graphics = object->AddComponent<PlayerGraphics>();
    graphics->skin = skin;
    graphics->energyMesh = std::make_shared<engine::Mesh>("Skin Energy");
    graphics->energyMesh->MarkFrequentlyUpdated();
    // With a rim width of 0.1 the bar starts at 1.14 and, since its mesh reaches 1.08 in its own
    // frame, ends at about 1.231.
    const float energyInner = 1.0f + skin.rimWidth + ENERGY_GAP;
    engine::SceneObject* energy = AddLook("Energy", *object, graphics->energyMesh);
    energy->GetTransform().SetLocal(glm::vec3(0.0f, LIFT, 0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                                    glm::vec3(energyInner));
    graphics->energyObject = energy;
    // Needs the skin's colour and the mesh set above. The fill is still 0, so the bar starts out
    // empty.
    graphics->RebuildEnergy();
    return graphics;
}

void PlayerGraphics::Init()
{
    gradientTexture = std::make_shared<engine::Texture>(1, GRADIENT_HEIGHT);
    gradientTexture->SetName("Hole Gradient");
    gradientTexture->SetWrap(engine::TextureWrap::Clamp);
    const std::vector<std::array<uint8_t, 4>> column = skin.BakeWallColumn(GRADIENT_HEIGHT);
    for (int row = 0; row < GRADIENT_HEIGHT; ++row)
    {
        const std::array<uint8_t, 4>& texel = column[static_cast<std::size_t>(row)];
        gradientTexture->SetPixel(0, row, glm::vec4(texel[0], texel[1], texel[2], texel[3]) / 255.0f);
    }
    gradientTexture->Apply();
    // Published only after the pixels are applied, so listeners receive a finished texture.
    SetWallGradient(gradientTexture);

    radiusSubscription = engine::Subscription(PlayerBehavior::OnRadiusChanged,
                                              [this](float value) { OnRadiusChanged(value); });
    // The event reports changes only, so the current radius is taken over by hand once.
    OnRadiusChanged(PlayerBehavior::radius);
}

void PlayerGraphics::OnDestroy()
{
    // The handler captures this, so it must be gone before the component is.
    radiusSubscription.Reset();
}

void PlayerGraphics::OnRadiusChanged(float value)
{
    GetTransform().SetLocalScale(glm::vec3(value * SCALE_PER_RADIUS));
}

void PlayerGraphics::SetEnergy(float value)
{
    value = std::clamp(value, 0.0f, 1.0f);
    // Compared after clamping, so repeated values above 1 on a full bar do not rebuild the mesh.
    if (value == energy)
    {
        return;
    }
    energy = value;
    RebuildEnergy();
}

void PlayerGraphics::SetEnergyActive(bool active)
{
    energyActive = active;
    // The flag is kept even when the bar's object no longer exists; only the object's switch is
    // skipped.
    if (energyObject.IsAlive())
    {
        energyObject->SetActive(active);
    }
}

void PlayerGraphics::RebuildEnergy()
{
    if (energyMesh)
    {
        // In the energy object's frame the ring runs from 1 to 1 + width relative to its inner radius.
        BuildRing(*energyMesh, 1.0f, 1.0f + ENERGY_WIDTH, energy, ENERGY_SEGMENTS, skin.energyColor);
    }
}

} // namespace game

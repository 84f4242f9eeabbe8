/*
 * Builds objects from JSON templates and checks the render components that come out. Both tests
 * register the component types first, because templates refer to them by name, and create a World
 * before instantiating. The first looks at what two instances of one template share; the second at
 * cameras and lights from a template and at components that must be refused.
 */
#include <gtest/gtest.h>

#include "base/FieldReader.h"
#include "base/Log.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/MeshFilter.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/World.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderComponents.h"

namespace engine::test
{
namespace
{
TEST(RenderComponents, TemplatesBuildPropsThatShareMeshAndMaterial)
{
    // Both tests call this and may run in one process, so registering twice has to be harmless.
    RegisterRenderComponents();
    World world;
    const auto built = ObjectTemplate::FromJson(nlohmann::ordered_json::parse(R"({"name": "Bench", "components": [
        {"type": "MeshFilter", "parts": [
            {"primitive": "Box", "size": [2, 0.2, 0.6], "position": [0, 0.5, 0], "color": "#8B5A2BFF"},
            {"primitive": "Cylinder", "size": [0.2, 0.5, 0.2], "position": [-0.8, 0.25, 0], "segments": 6, "flat": true},
            {"primitive": "Cylinder", "size": [0.2, 0.5, 0.2], "position": [0.8, 0.25, 0], "segments": 6}]},
        {"type": "MeshRenderer", "material": {"shader": "Lit", "color": "#FFFFFFFF"}},
        {"type": "Animator", "controller": {"states": [{"name": "Idle", "loop": true}]}}]})"),
                                                "Props/Bench");
    ASSERT_TRUE(built.Ok()) << built.error;
    const auto bench = *built.value;
    SceneObject* a = bench->Instantiate(nullptr);
    SceneObject* b = bench->Instantiate(nullptr);
    auto* filterA = a->GetComponent<MeshFilter>();
    auto* filterB = b->GetComponent<MeshFilter>();
    ASSERT_TRUE(filterA && filterB && filterA->GetSharedMesh());
    // The same mesh object, not an equal one: instances share what the template built.
    EXPECT_EQ(filterA->GetSharedMesh(), filterB->GetSharedMesh());
    EXPECT_EQ(a->GetComponent<MeshRenderer>()->GetSharedMaterial(), b->GetComponent<MeshRenderer>()->GetSharedMaterial());
    const Mesh& mesh = *filterA->GetSharedMesh();
    // The seat spans -1 to 1. The legs reach only 0.8 + 0.1 = 0.9, so the seat alone sets the
    // width.
    EXPECT_NEAR(mesh.GetBounds().Size().x, 2.0f, 1e-4f);
    // The seat's centre at 0.5 plus half its height of 0.2 gives 0.6; the legs end at 0.5.
    EXPECT_NEAR(mesh.GetBounds().Max().y, 0.6f, 1e-4f);
    // The parts are joined in the order they are listed, so the first vertex has the seat's
    // colour; 0x8B is 139, about 0.545 as a fraction.
    EXPECT_NEAR(mesh.GetColors().front().r, 0x8B / 255.0f, 1e-5f);
    EXPECT_TRUE(a->GetComponent<Animator>()->IsInState("Idle"));
    // The instance stands unscaled at the origin, so its world bounds match those of the mesh.
    EXPECT_NEAR(a->GetComponent<MeshRenderer>()->GetWorldBounds().Size().x, 2.0f, 1e-4f);

    // The renderer's own material copy no longer shares.
    const std::shared_ptr<Material> own = a->GetComponent<MeshRenderer>()->GetMaterialInstance();
    EXPECT_NE(own, b->GetComponent<MeshRenderer>()->GetSharedMaterial());
    // The copy is made once and kept: asking again must not make another, or changes to the first
    // would be lost.
    EXPECT_EQ(a->GetComponent<MeshRenderer>()->GetMaterialInstance(), own);
}

TEST(RenderComponents, CameraAndLightComeFromTemplatesAndBadFieldsAreReported)
{
    RegisterRenderComponents();
    World world;
    const auto built = ObjectTemplate::FromJson(nlohmann::ordered_json::parse(R"({"name": "Rig", "children": [
        {"name": "Main Camera", "components": [{"type": "Camera", "fieldOfView": 40, "main": true}]},
        {"name": "Sun", "rotation": [50, -30, 0], "components": [{"type": "Light", "intensity": 0.8}]}]})"),
                                              "Rigs/Rig");
    ASSERT_TRUE(built.Ok()) << built.error;
    (*built.value)->Instantiate(nullptr);
    ASSERT_NE(Camera::Main(), nullptr);
    EXPECT_EQ(Camera::Main()->fieldOfView, 40.0f);
    // Instantiate was given neither a parent nor a world, yet the light is found here: objects
    // without a parent join the existing world.
    ASSERT_NE(Light::FindMain(world), nullptr);
    EXPECT_EQ(Light::FindMain(world)->intensity, 0.8f);

    // An unknown primitive, a material path that leads nowhere, and an inline material with an
    // unknown shader.
    for (const char* component : {R"({"type": "MeshFilter", "primitive": "Torus"})",
                                  R"({"type": "MeshRenderer", "material": "Materials/Missing"})",
                                  R"({"type": "MeshRenderer", "material": {"shader": "Chrome"}})"})
    {
        const auto json = nlohmann::ordered_json::parse(component);
        base::FieldReader fields(json, "Props/Bad");
        base::LogCapture log;
        // A component with a bad field is not created half set up: the result is null, and the
        // reason stays in the reader.
        EXPECT_EQ(ComponentRegistry::Create(json["type"].get<std::string>(), fields), nullptr) << component;
        EXPECT_FALSE(fields.Ok());
    }
}

} // namespace
} // namespace engine::test

/*
 * Supplies what the pixel tests share: helpers that put drawn objects and cameras into the scene,
 * a fixed sample scene, a colour comparison, and the fixture that owns world, graphics context and
 * renderer. The fixture's SetUp makes the world first and then calls Open for the context and the
 * renderer built on it. Tests then add objects and call RenderAndRead, which draws a frame and
 * returns its pixels. TearDown releases things in a fixed order and resets the global render
 * settings.
 */
#include "RenderTestSupport.h"

#include <cmath>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/MeshCombiner.h"
#include "engine/core/MeshFilter.h"
#include "engine/core/PrimitiveMesh.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"

namespace engine::test
{

// The object is created without naming a world, so a World has to exist before this is called; the
// fixture makes one in SetUp. Mesh and material are held through shared pointers, so callers may
// pass the same ones to several objects and let them be batched.
SceneObject* AddDrawn(const std::string& name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material,
                      const glm::vec3& position, int layer)
{
    SceneObject* object = SceneObject::Create(name);
    object->GetTransform().SetPosition(position);
    object->SetLayer(layer);
    object->AddComponent<MeshFilter>(std::move(mesh));
    object->AddComponent<MeshRenderer>(std::move(material));
    return object;
}

std::shared_ptr<Material> ColorMaterial(const std::string& shader, const glm::vec4& color)
{
    // The shader name must be a built-in one, because Shader::Find gives null for others and the
    // result is used unchecked. Each call makes a new material, so two calls with the same colour
    // do not share one.
    auto material = std::make_shared<Material>(Shader::Find(shader));
    material->SetMainColor(color);
    return material;
}

Camera* AddCamera(const glm::vec3& position, const glm::vec4& background)
{
    SceneObject* object = SceneObject::Create("Camera");
    object->GetTransform().SetPosition(position);
    auto* camera = object->AddComponent<Camera>();
    camera->backgroundColor = background;
    return camera;
}

void BuildTestScene(World& world)
{
    (void)world;
    SceneObject* sun = SceneObject::Create("Sun");
    sun->GetTransform().SetEulerAngles({50.0f, -30.0f, 0.0f});
    sun->AddComponent<Light>();

    // The ground: a wide disc with a round opening at (0, 0, 2), and the hole's gradient wall under it.
    const int points = 20;
    const float radius = 1.5f;
    const glm::vec3 holeCenter(0.0f, 0.0f, 2.0f);
    std::vector<glm::vec3> groundVertices;
    std::vector<std::uint32_t> groundTriangles;
    // Runs from 0 to 40 inclusive in steps of π / 20, or 9°. The last spoke lies on the first
    // again, so the ring closes without wrapping any index.
    for (int i = 0; i <= points * 2; ++i)
    {
        const float angle = glm::pi<float>() * static_cast<float>(i) / static_cast<float>(points);
        const glm::vec3 d(std::sin(angle), 0.0f, std::cos(angle));
        // Even indices lie on the rim of the opening, odd ones on the outer edge. The hole's
        // centre is part of the vertices, so the ground object itself stays at the origin.
        groundVertices.push_back(holeCenter + d * radius);
        groundVertices.push_back(holeCenter + d * 40.0f);
    }
    for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(points * 2); ++i)
    {
        const std::uint32_t inner = 2 * i, outer = 2 * i + 1;
        // For i = 0 this is 0, 1, 2 and 2, 1, 3: clockwise seen from above. Turned the other way,
        // the ground would be culled as a back face.
        groundTriangles.insert(groundTriangles.end(), {inner, outer, inner + 2, inner + 2, outer, outer + 2});
    }
    auto groundMesh = std::make_shared<Mesh>("Ground");
    groundMesh->SetVertices(groundVertices);
    groundMesh->SetTriangles(groundTriangles);
    auto ground = std::make_shared<Material>(Shader::Find("Ground"));
    ground->SetColor("_BaseColor", {0.55f, 0.80f, 0.42f, 1.0f});
    ground->SetColor("_AdditionalColor", {0.48f, 0.72f, 0.36f, 1.0f});
    AddDrawn("Ground", groundMesh, ground, glm::vec3(0.0f), 6);

    auto gradient = std::make_shared<Texture>(1, 100);
    for (int i = 0; i < 100; ++i)
    {
        // Dividing by 99 makes the last texel reach exactly t = 1. Row 0 is the dark colour for
        // the bottom of the hole, row 99 the bright one at the rim.
        const float t = static_cast<float>(i) / 99.0f;
        gradient->SetPixel(0, i, glm::mix(glm::vec4(0.05f, 0.02f, 0.15f, 1.0f), glm::vec4(0.45f, 0.25f, 0.85f, 1.0f), t));
    }
    gradient->Apply();
    auto wallMaterial = std::make_shared<Material>(Shader::Find("HoleWall"));
    wallMaterial->SetTexture("_Gradient_Texture", gradient);
    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> triangles;
    for (int i = 0; i < points; ++i)
    {
        const float angle = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(points);
        const glm::vec3 p(std::sin(angle) * radius, 0.0f, std::cos(angle) * radius);
        // Here the points lie round the origin and the object is placed at the hole's centre. Even
        // indices are on the rim, odd ones 10 units below.
        vertices.push_back(p);
        vertices.push_back(p + glm::vec3(0, -10, 0));
    }
    const auto c = static_cast<std::uint32_t>(points);
    for (std::uint32_t i = 1; i < c; ++i)
    {
        // a is the bottom of the previous point and a − 1 its rim; a + 2 and a + 1 are the same
        // for point i. For i = 1 this gives 1, 0, 3 and 3, 0, 2, clockwise seen from inside the
        // hole, so the inner side is drawn.
        const std::uint32_t a = 2 * i - 1;
        triangles.insert(triangles.end(), {a, a - 1, a + 2, a + 2, a - 1, a + 1});
    }
    // This ring does not repeat its first point, so the last quad joins points 19 and 0 by hand:
    // 39, 38, 1 and 1, 38, 0.
    triangles.insert(triangles.end(), {2 * c - 1, 2 * c - 2, 1, 1, 2 * c - 2, 0});
    auto wall = std::make_shared<Mesh>("Void");
    wall->SetVertices(vertices);
    wall->SetTriangles(triangles);
    wall->MarkFrequentlyUpdated();
    AddDrawn("Void", wall, wallMaterial, holeCenter, 10);

    // Props: one of each primitive, and a combined low-poly tree.
    struct Prop
    {
        Mesh mesh;
        glm::vec4 color;
        glm::vec3 position;
    };
    Mesh crate = PrimitiveMesh::Box({1.2f, 1.2f, 1.2f});
    Mesh ball = PrimitiveMesh::Sphere(0.6f, 16, 8);
    Mesh can = PrimitiveMesh::Cylinder(0.45f, 1.2f, 12);
    Mesh cone = PrimitiveMesh::Cone(0.6f, 1.4f, 10);
    // Has to happen before the table below, which takes copies of the meshes.
    PrimitiveMesh::Flatten(cone);
    Mesh pill = PrimitiveMesh::Capsule(0.35f, 1.4f, 12, 3);
    const Prop props[] = {
        {crate, {0.85f, 0.45f, 0.20f, 1.0f}, {-3.0f, 0.6f, 5.0f}}, {ball, {0.90f, 0.20f, 0.25f, 1.0f}, {3.0f, 0.6f, 4.5f}},
        {can, {0.20f, 0.55f, 0.90f, 1.0f}, {-1.5f, 0.6f, 8.0f}},   {cone, {0.95f, 0.80f, 0.20f, 1.0f}, {1.8f, 0.7f, 8.5f}},
        {pill, {0.60f, 0.30f, 0.80f, 1.0f}, {-4.0f, 0.7f, 10.0f}},
    };
    for (const Prop& prop : props)
        AddDrawn(prop.mesh.GetName(), std::make_shared<Mesh>(prop.mesh), ColorMaterial("Lit", prop.color), prop.position);

    MeshCombiner tree;
    // The trunk spans heights 0 to 1 and the crown 0.9 to 2.5, so the two overlap and leave no
    // gap.
    tree.Add(PrimitiveMesh::Cylinder(0.15f, 1.0f, 8), glm::translate(glm::mat4(1.0f), {0, 0.5f, 0}), {0.45f, 0.30f, 0.15f, 1});
    Mesh crown = PrimitiveMesh::Cone(0.8f, 1.6f, 8);
    PrimitiveMesh::Flatten(crown);
    tree.Add(crown, glm::translate(glm::mat4(1.0f), {0, 1.7f, 0}), {0.20f, 0.60f, 0.25f, 1});
    auto treeMesh = std::make_shared<Mesh>(tree.Build());
    // One mesh and one material for the four trees lets them go out in a single instanced call.
    // White leaves the part colours as they are.
    auto treeMaterial = ColorMaterial("Lit", glm::vec4(1.0f));
    for (int i = 0; i < 4; ++i)
        AddDrawn("Tree", treeMesh, treeMaterial, {4.5f - static_cast<float>(i) * 3.0f, 0.0f, 12.0f + static_cast<float>(i % 2)});

    Camera* camera = AddCamera({0.0f, 9.0f, -6.0f}, {0.55f, 0.78f, 0.95f, 1.0f});
    // From height 9 at 45° the middle of the view meets the ground 9 units ahead, at z = 3, close
    // to the hole.
    camera->GetTransform().SetEulerAngles({45.0f, 0.0f, 0.0f});
    camera->isMain = true;
}

::testing::AssertionResult ColorNear(const glm::vec4& actual, const glm::vec4& expected, float tolerance)
{
    // Alpha is compared as well. The first channel too far off ends the check, but the message
    // shows both colours in full.
    for (int i = 0; i < 4; ++i)
        if (std::abs(actual[i] - expected[i]) > tolerance)
            return ::testing::AssertionFailure()
                   << "got (" << actual.r << ", " << actual.g << ", " << actual.b << ", " << actual.a << "), expected ("
                   << expected.r << ", " << expected.g << ", " << expected.b << ", " << expected.a << ")";
    return ::testing::AssertionSuccess();
}

void HeadlessRenderTest::SetUp()
{
    world = std::make_unique<World>();
    Open(64, 64);
}

void HeadlessRenderTest::Open(int width, int height)
{
    // The renderer is built on the context, so it goes first; a second call with another size then
    // starts from nothing.
    renderer.reset();
    context.reset();
    context = GraphicsContext::CreateHeadless(width, height);
    // The skip leaves only this function. The renderer stays null, which a derived SetUp has to
    // check before going on.
    if (!context)
        GTEST_SKIP() << "no headless EGL/GLES 3.0 context on this machine";
    renderer = std::make_unique<Renderer>(*context);
}

void HeadlessRenderTest::TearDown()
{
    // World first, then the renderer, then the context it was built on. After a skipped SetUp the
    // latter two are null and resetting them does nothing.
    world.reset();
    renderer.reset();
    context.reset();
    RenderSettings::Reset(); // tests change the shadow mode and the light
}

glm::vec4 HeadlessRenderTest::ScreenPixel(const Image& screen, int x, int y) const
{
    // Images keep the bottom row first, so the row is turned round: in a 64-high screen y = 0
    // reads row 63.
    return screen.GetPixel(x, screen.height - 1 - y);
}

Image HeadlessRenderTest::RenderAndRead()
{
    renderer->RenderFrame(world.get());
    return renderer->ReadScreen();
}

} // namespace engine::test

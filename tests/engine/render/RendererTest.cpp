#include <unistd.h>
#include <filesystem>
#include <vector>
#include <string>
#include <functional>

#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "base/Log.h"
#include "engine/core/MeshFilter.h"
#include "engine/core/PrimitiveMesh.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Texture.h"

namespace engine::test
{
namespace
{
// What a pixel reads where nothing was drawn, as it is the default background of AddCamera.
const glm::vec4 BLACK(0, 0, 0, 1);

using RendererTest = HeadlessRenderTest;

TEST_F(RendererTest, QuadCentreShowsItsMaterialColour)
{
    const glm::vec4 teal(0.2f, 0.6f, 0.9f, 1.0f);
    AddCamera({0, 0, -5});
    AddDrawn("Quad", std::make_shared<Mesh>(PrimitiveMesh::Quad({2, 2})), ColorMaterial("Unlit", teal));
    const Image screen = RenderAndRead();
    // With a 60° view the screen's half height covers 5 · tan 30° ≈ 2.89 units at distance 5, so
    // the quad reaches about 11 pixels from the centre at (32, 32).
    EXPECT_TRUE(ColorNear(ScreenPixel(screen, 32, 32), teal));
    EXPECT_TRUE(ColorNear(ScreenPixel(screen, 1, 1), BLACK)); // outside the quad
    EXPECT_EQ(renderer->GetStats().drawCalls, 1);
}

TEST_F(RendererTest, BackFacesAreCulledAndLitFacesFollowTheLight)
{
    AddCamera({0, 0, -5});
    // Turned half round the quad faces away from the camera: nothing is drawn.
    SceneObject* quad = AddDrawn("Quad", std::make_shared<Mesh>(PrimitiveMesh::Quad({2, 2})), ColorMaterial("Lit", glm::vec4(1)));
    quad->GetTransform().SetEulerAngles({0, 180, 0});
    EXPECT_TRUE(ColorNear(ScreenPixel(RenderAndRead(), 32, 32), BLACK));

    quad->GetTransform().SetEulerAngles({0, 0, 0});
    const float lit = ScreenPixel(RenderAndRead(), 32, 32).r;
    quad->GetTransform().SetEulerAngles({0, 60, 0}); // turned away from the default light
    const float turned = ScreenPixel(RenderAndRead(), 32, 32).r;
    EXPECT_GT(lit, 0.0f);
    // Only a difference is asked for, not which of the two is brighter, so the test does not
    // depend on where the default light stands.
    EXPECT_NE(lit, turned);
}

TEST_F(RendererTest, MeshRebuiltBetweenFramesShowsItsNewShape)
{
    AddCamera({0, 0, -5});
    auto mesh = std::make_shared<Mesh>("Dynamic");
    mesh->MarkFrequentlyUpdated();
    // Captures the mesh by reference and rebuilds it in place, so the object already in the scene
    // gets the new shape without being touched.
    const auto square = [&](float left) {
        mesh->Clear();
        mesh->SetVertices({{left, -0.5f, 0}, {left, 0.5f, 0}, {left + 1, 0.5f, 0}, {left + 1, -0.5f, 0}});
        mesh->SetTriangles({0, 1, 2, 0, 2, 3});
    };
    square(-2.0f);
    const glm::vec4 white(1.0f);
    AddDrawn("Piece", mesh, ColorMaterial("Unlit", white));
    // x = −1.5 and +1.5 world units at distance 5 land at about a quarter and three quarters of the width.
    Image screen = RenderAndRead();
    // Pixel 13 looks at about x = −1.7, inside the square from −2 to −1; pixel 51 looks at about
    // 1.8, inside the one from 1 to 2.
    EXPECT_TRUE(ColorNear(ScreenPixel(screen, 13, 32), white));
    EXPECT_TRUE(ColorNear(ScreenPixel(screen, 51, 32), BLACK));
    EXPECT_EQ(renderer->GetStats().meshUploads, 1);

    screen = RenderAndRead();
    EXPECT_EQ(renderer->GetStats().meshUploads, 0) << "an unchanged mesh is not uploaded again";

    square(1.0f); // no RecalculateBounds: culling must still see the new place
    screen = RenderAndRead();
    EXPECT_TRUE(ColorNear(ScreenPixel(screen, 13, 32), BLACK));
    EXPECT_TRUE(ColorNear(ScreenPixel(screen, 51, 32), white));
    // The count belongs to this frame alone: one upload for the rebuilt mesh, not two in total.
    EXPECT_EQ(renderer->GetStats().meshUploads, 1);
}

TEST_F(RendererTest, LayerOutsideTheCullingMaskIsNotDrawn)
{
    Camera* camera = AddCamera({0, 0, -5});
    // Every layer bit except bit 10, the layer the wall is put on.
    camera->cullingMask = ~(1u << 10);
    const glm::vec4 red(1, 0, 0, 1);
    AddDrawn("Wall", std::make_shared<Mesh>(PrimitiveMesh::Quad({2, 2})), ColorMaterial("Unlit", red), {0, 0, 0}, 10);
    EXPECT_TRUE(ColorNear(ScreenPixel(RenderAndRead(), 32, 32), BLACK));
    // An object masked out by its layer counts as culled, just like one outside the view.
    EXPECT_EQ(renderer->GetStats().objectsCulled, 1);

    camera->cullingMask |= 1u << 10;
    EXPECT_TRUE(ColorNear(ScreenPixel(RenderAndRead(), 32, 32), red));
}

TEST_F(RendererTest, SameMeshAndMaterialAreDrawnInOneInstancedCall)
{
    // Shadows would add draw calls of their own and spoil the exact counts below.
    RenderSettings::shadowMode = ShadowMode::None;
    AddCamera({0, 0, -30});
    auto cube = std::make_shared<Mesh>(PrimitiveMesh::Box());
    auto sphere = std::make_shared<Mesh>(PrimitiveMesh::Sphere());
    auto red = ColorMaterial("Lit", {1, 0, 0, 1});
    auto green = ColorMaterial("Lit", {0, 1, 0, 1});
    // Mesh follows i % 2 and material i % 3, so two meshes and two materials give four pairs, one
    // call each: spheres and cubes, 40 red and 20 green of either. The grid of 12 × 10 lies wholly
    // in view at distance 30, so none are culled.
    for (int i = 0; i < 120; ++i)
        AddDrawn("Prop", i % 2 ? cube : sphere, i % 3 ? red : green,
                 {static_cast<float>(i % 12) - 6.0f, static_cast<float>(i / 12) - 5.0f, 0.0f});
    RenderAndRead();
    EXPECT_EQ(renderer->GetStats().drawCalls, 4);
    EXPECT_EQ(renderer->GetStats().objectsDrawn, 120);

    // Without batching every object costs its own call.
    renderer->SetBatching(false);
    RenderAndRead();
    EXPECT_EQ(renderer->GetStats().drawCalls, 120);
}

TEST_F(RendererTest, LitPropsCastASoftShadowOnTheGround)
{
    RenderSettings::shadowMode = ShadowMode::Blob;
    Camera* camera = AddCamera({0, 10, 0});
    camera->GetTransform().SetEulerAngles({90, 0, 0});
    camera->projection = Projection::Orthographic;
    // Half the visible height in world units: 4 units on 64 pixels, or 16 pixels per unit.
    camera->orthographicSize = 2.0f;
    auto ground = std::make_shared<Material>(Shader::Find("Ground"));
    ground->SetColor("_BaseColor", glm::vec4(1));
    ground->SetColor("_AdditionalColor", glm::vec4(1));
    AddDrawn("Ground", std::make_shared<Mesh>(PrimitiveMesh::Plane({8, 8})), ground, glm::vec3(0), 6);
    // The crate is 1 high and centred at 0.5, so it stands on the ground.
    AddDrawn("Crate", std::make_shared<Mesh>(PrimitiveMesh::Box({1, 1, 1})), ColorMaterial("Lit", glm::vec4(1)), {0, 0.5f, 0});
    // Just past the crate's edge (8 pixels from its centre) lies in the shadow; the corner does not.
    const Image screen = RenderAndRead();
    const glm::vec4 beside = ScreenPixel(screen, 32 + 8 + 2, 32);
    // White ground would read 1, so anything clearly below it comes from the shadow. The exact
    // shade is left open because the blob is soft.
    EXPECT_LT(beside.r, 0.97f);
    EXPECT_TRUE(ColorNear(ScreenPixel(screen, 1, 1), glm::vec4(1)));
    // Ground, crate and the blob shadow, one call each.
    EXPECT_EQ(renderer->GetStats().drawCalls, 3);
}

TEST_F(RendererTest, TintAndAnimatedAlphaBlendOverTheBackground)
{
    AddCamera({0, 0, -5});
    SceneObject* quad = AddDrawn("Quad", std::make_shared<Mesh>(PrimitiveMesh::Quad({2, 2})), ColorMaterial("Unlit", glm::vec4(1)));
    auto* renderer3d = quad->GetComponent<MeshRenderer>();
    renderer3d->SetTint({0, 1, 0, 1});
    EXPECT_TRUE(ColorNear(ScreenPixel(RenderAndRead(), 32, 32), {0, 1, 0, 1}));
    renderer3d->SetAnimatedAlpha(0.5f);
    // Half of the green tint over black gives 0.5. The screen's own alpha must stay 1, and the
    // wider tolerance leaves room for rounding in the blend.
    EXPECT_TRUE(ColorNear(ScreenPixel(RenderAndRead(), 32, 32), {0, 0.5f, 0, 1}, 4.0f / 255.0f));
}

TEST_F(RendererTest, GroundIsCheckeredFromItsTwoColoursWithoutNormalsOrUVs)
{
    Camera* camera = AddCamera({0, 10, 0});
    camera->GetTransform().SetEulerAngles({90, 0, 0}); // straight down, screen up = world +z
    camera->projection = Projection::Orthographic;
    camera->orthographicSize = 2.0f; // 4 × 4 world units on 64 × 64 pixels
    auto ground = std::make_shared<Material>(Shader::Find("Ground"));
    const glm::vec4 base(0.8f, 0.1f, 0.1f, 1), additional(0.1f, 0.1f, 0.8f, 1);
    ground->SetColor("_BaseColor", base);
    ground->SetColor("_AdditionalColor", additional);
    ground->SetFloat("_TileSize", 1.0f);
    // Only positions and triangles are set, so the shader has to work out the pattern from world
    // positions.
    auto plane = std::make_shared<Mesh>();
    plane->SetVertices({{-3, 0, -3}, {-3, 0, 3}, {3, 0, 3}, {3, 0, -3}});
    plane->SetTriangles({0, 1, 2, 0, 2, 3});
    AddDrawn("Ground", plane, ground, glm::vec3(0), 6);
    const Image screen = RenderAndRead();
    // World (0.5, 0.5) is cell (0, 0); world (1.5, 0.5) is cell (1, 0). 16 pixels per unit, +z up the screen.
    EXPECT_TRUE(ColorNear(ScreenPixel(screen, 32 + 8, 32 - 8), base));
    // Cells alternate with the sum of their coordinates: 0 + 0 is even and takes the base colour,
    // 1 + 0 is odd and takes the other.
    EXPECT_TRUE(ColorNear(ScreenPixel(screen, 32 + 24, 32 - 8), additional));
    // World (−0.5, 0.5) belongs to cell (−1, 0). Cutting off decimals instead of rounding down
    // would make it cell 0 and give the base colour, leaving a double-width tile across the axis.
    EXPECT_TRUE(ColorNear(ScreenPixel(screen, 32 - 8, 32 - 8), additional));
}

TEST_F(RendererTest, HoleWallTakesItsColourFromTheGradientByHeight)
{
    AddCamera({0, -5, -10});
    auto gradient = std::make_shared<Texture>(1, 100);
    // Row 0 is red and row 99 green, so red marks the bottom of the hole and green the rim.
    for (int i = 0; i < 100; ++i)
        gradient->SetPixel(0, i, glm::mix(glm::vec4(1, 0, 0, 1), glm::vec4(0, 1, 0, 1), static_cast<float>(i) / 99.0f));
    gradient->Apply();
    auto wall = std::make_shared<Material>(Shader::Find("HoleWall"));
    wall->SetTexture("_Gradient_Texture", gradient);
    // An upright strip from the rim (y = 0) down to the bottom (y = −10), facing the camera.
    auto strip = std::make_shared<Mesh>();
    strip->SetVertices({{-1, -10, 0}, {-1, 0, 0}, {1, 0, 0}, {1, -10, 0}});
    strip->SetTriangles({0, 1, 2, 0, 2, 3});
    AddDrawn("Void", strip, wall, glm::vec3(0), 10);
    const Image screen = RenderAndRead();
    // At distance 10 the view spans about 5.8 units above and below y = −5. Row 5 therefore looks
    // at y ≈ −0.2 and row 58 at y ≈ −9.8, both just inside the strip.
    const glm::vec4 nearRim = ScreenPixel(screen, 32, 5);
    const glm::vec4 nearBottom = ScreenPixel(screen, 32, 58);
    EXPECT_GT(nearRim.g, 0.8f);
    EXPECT_LT(nearRim.r, 0.2f);
    EXPECT_GT(nearBottom.r, 0.8f);
    EXPECT_LT(nearBottom.g, 0.2f);
}

TEST_F(RendererTest, CameraDrawsIntoARenderTextureThatTheOverlayShows)
{
    const glm::vec4 orange(1.0f, 0.5f, 0.0f, 1.0f);
    auto target = std::make_shared<RenderTexture>(16, 16, 16);
    Camera* preview = AddCamera({0, 0, -5}, {0, 0, 1, 1});
    // From here on this camera draws into the texture, so its blue background must not reach the
    // screen directly.
    preview->SetTargetTexture(target);
    AddDrawn("Model", std::make_shared<Mesh>(PrimitiveMesh::Quad({2, 2})), ColorMaterial("Unlit", orange));
    Camera* screenCamera = AddCamera({0, 0, 50}); // looks away from the model
    screenCamera->depth = 1;

    // The whole render texture, stretched over the left half of the screen.
    DrawList2D list;
    // Screen positions count from the top left while texture rows start at the bottom, so the top
    // corners take v = 1; otherwise the picture would appear upside down.
    const DrawList2D::Vertex corners[4] = {
        {{0, 0}, {0, 1}, glm::vec4(1)}, {{32, 0}, {1, 1}, glm::vec4(1)}, {{32, 64}, {1, 0}, glm::vec4(1)}, {{0, 64}, {0, 0}, glm::vec4(1)}};
    // A null texture is not needed here, and the huge clip rectangle amounts to no clipping.
    list.AddQuad(target.get(), {0, 0, 1e9f, 1e9f}, corners);
    renderer->Submit2D(list);
    const Image screen = RenderAndRead();
    EXPECT_EQ(renderer->GetStats().cameras, 2);
    EXPECT_TRUE(ColorNear(ScreenPixel(screen, 16, 32), orange)); // the model's centre through the texture
    EXPECT_TRUE(ColorNear(ScreenPixel(screen, 1, 1), {0, 0, 1, 1})); // the preview's background
    // The right half is outside the overlay and shows what the second camera cleared to.
    EXPECT_TRUE(ColorNear(ScreenPixel(screen, 48, 32), BLACK));

    // The texture's pixels are fetched from the context first; GetPixel then reads the fetched
    // copy.
    ASSERT_TRUE(renderer->ReadBack(*target));
    EXPECT_TRUE(ColorNear(target->GetPixel(8, 8), orange));
    EXPECT_TRUE(ColorNear(target->GetPixel(0, 15), {0, 0, 1, 1}));
}

TEST_F(RendererTest, OverlaysDrawInOrderInsideTheirClipRectangles)
{
    AddCamera({0, 0, -5}, {0, 0, 0, 1});
    const auto quad = [](DrawList2D& list, const glm::vec4& color, const glm::vec4& clip, const Texture* texture,
                         bool alpha = false) {
        // Covers the whole 64 × 64 screen, so what stays uncovered is due to the clip rectangle
        // alone.
        const DrawList2D::Vertex corners[4] = {{{0, 0}, {0, 1}, color}, {{64, 0}, {1, 1}, color}, {{64, 64}, {1, 0}, color},
                                               {{0, 64}, {0, 0}, color}};
        list.AddQuad(texture, clip, corners, alpha);
    };
    DrawList2D back, front;
    quad(back, {1, 0, 0, 1}, {0, 0, 1e9f, 1e9f}, nullptr);
    // Coverage in red only: the glyph-atlas path keeps the vertex colour and takes alpha from the texture.
    auto coverage = std::make_shared<Texture>(1, 1, TextureFormat::R8);
    coverage->SetPixel(0, 0, glm::vec4(0.5f));
    // The clip is position and size: x from 32 to 64, y from 0 to 32, the top right quarter.
    quad(front, {0, 1, 0, 1}, {32, 0, 32, 32}, coverage.get(), true);
    // Handed over in the wrong order on purpose: the order number, not the order of the calls,
    // must put the red list underneath.
    renderer->Submit2D(front, 1);
    renderer->Submit2D(back, 0);
    const Image screen = RenderAndRead();
    EXPECT_TRUE(ColorNear(ScreenPixel(screen, 10, 10), {1, 0, 0, 1}));
    EXPECT_TRUE(ColorNear(ScreenPixel(screen, 48, 10), {0.5f, 0.5f, 0, 1}, 4.0f / 255.0f)); // half green over red
    EXPECT_TRUE(ColorNear(ScreenPixel(screen, 48, 48), {1, 0, 0, 1})); // below the clip rectangle

    // Lists are used for one frame only.
    EXPECT_TRUE(ColorNear(ScreenPixel(RenderAndRead(), 10, 10), BLACK));
}

TEST_F(RendererTest, TexturesUploadOnceAndAgainAfterApply)
{
    AddCamera({0, 0, -5});
    auto texture = std::make_shared<Texture>(2, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            texture->SetPixel(x, y, {1, 1, 0, 1});
    // Point filtering rules out blending between texels, though the four are equal here.
    texture->SetFilter(TextureFilter::Point);
    auto material = ColorMaterial("Unlit", glm::vec4(1));
    material->SetTexture("_MainTex", texture);
    AddDrawn("Quad", std::make_shared<Mesh>(PrimitiveMesh::Quad({2, 2})), material);
    EXPECT_TRUE(ColorNear(ScreenPixel(RenderAndRead(), 32, 32), {1, 1, 0, 1}));
    // The first upload needs no Apply; a texture not seen before goes up when it is first drawn.
    EXPECT_EQ(renderer->GetStats().textureUploads, 1);
    RenderAndRead();
    EXPECT_EQ(renderer->GetStats().textureUploads, 0);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            texture->SetPixel(x, y, {0, 1, 1, 1});
    // Tells the renderer that the pixels changed. The material still holds the same texture, so
    // nothing else needs setting.
    texture->Apply();
    EXPECT_TRUE(ColorNear(ScreenPixel(RenderAndRead(), 32, 32), {0, 1, 1, 1}));
    EXPECT_EQ(renderer->GetStats().textureUploads, 1);
}

TEST_F(RendererTest, TestSceneScreenshotIsWrittenAsPng)
{
    // Replaces the 64 × 64 context and renderer from SetUp; the world is kept.
    Open(720, 1280);
    BuildTestScene(*world);
    // The process id goes before the extension, which names the picture format.
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("sinkhaven-render-test-scene-" + std::to_string(::getpid()) + ".png"))
                                 .string();
    ASSERT_TRUE(Screenshot::RenderAndSave(*renderer, *world, path));
    const std::optional<Image> written = Image::ReadFile(path);
    ASSERT_TRUE(written);
    EXPECT_EQ(written->width, 720);
    EXPECT_EQ(written->height, 1280);
    // Green ground at the bottom, the purple wall seen through the opening in the middle, the orange
    // crate on the left.
    const glm::vec4 bottom = ScreenPixel(*written, 360, 1275);
    EXPECT_GT(bottom.g, bottom.r);
    EXPECT_GT(bottom.g, bottom.b);
    // The view passes through the opening here and meets the far wall, whose gradient has more
    // blue than red and more red than green.
    const glm::vec4 hole = ScreenPixel(*written, 360, 715);
    EXPECT_GT(hole.b, hole.r);
    EXPECT_GT(hole.r, hole.g);
    const glm::vec4 crate = ScreenPixel(*written, 110, 490);
    EXPECT_GT(crate.r, crate.g);
    EXPECT_GT(crate.g, crate.b);
    // The sun's depth pass comes on top of the scene's own draws, which have no blob batch then.
    const FrameStats& stats = renderer->GetStats();
    EXPECT_EQ(stats.shadowPasses, 1);
    EXPECT_GT(stats.shadowDrawCalls, 0);
    // The full scene makes eight calls: ground, wall, five props with a mesh each, and the four
    // trees together. Seven allows for one of them being left out.
    EXPECT_GE(stats.drawCalls - stats.shadowDrawCalls, 7);
    EXPECT_LE(stats.drawCalls - stats.shadowDrawCalls, 8);
}


// A white ground seen from straight above (8 pixels per world unit), a sun travelling down and
// towards +x at 45°, and a lit pillar 1 × 3 × 1 standing at the centre: its shadow runs from
// x = 0.5 to x = 3.5 on the ground, and nothing lies on the other side.
class SunShadowTest : public HeadlessRenderTest
{
protected:
    // Runs the base SetUp first, because the objects need its world.
    void SetUp() override
    {
        HeadlessRenderTest::SetUp();
        // When no context could be made the base has already marked the test as skipped, but
        // control still returns here.
        if (!renderer)
            return;
        camera = AddCamera({0, 10, 0});
        camera->GetTransform().SetEulerAngles({90, 0, 0});
        camera->projection = Projection::Orthographic;
        camera->orthographicSize = 4.0f;
        auto ground = std::make_shared<Material>(Shader::Find("Ground"));
        ground->SetColor("_BaseColor", glm::vec4(1));
        ground->SetColor("_AdditionalColor", glm::vec4(1));
        // The ground is kept out of the casters so that the statistics count the pillar alone.
        AddDrawn("Ground", std::make_shared<Mesh>(PrimitiveMesh::Plane({16, 16})), ground, glm::vec3(0), 6)
            ->GetComponent<MeshRenderer>()
            ->castShadows = false;
        SceneObject* sun = SceneObject::Create("Sun");
        // The sun stays at the origin, so looking at this point is the same as facing along the
        // direction (1, −1, 0).
        sun->GetTransform().LookAt(glm::normalize(glm::vec3(1, -1, 0)));
        sun->AddComponent<Light>();
        pillar = AddDrawn("Pillar", std::make_shared<Mesh>(PrimitiveMesh::Box({1, 3, 1})), ColorMaterial("Lit", glm::vec4(1)),
                          {0, 1.5f, 0});
    }
    // Brightness of the ground at a world point of the plane.
    float GroundAt(const Image& screen, float x, float z) const
    {
        // The projected point counts from the top left, as ScreenPixel expects. One channel is
        // enough, since the ground is white.
        const glm::vec3 pixel = camera->WorldToScreenPoint({x, 0, z});
        return ScreenPixel(screen, static_cast<int>(pixel.x), static_cast<int>(pixel.y)).r;
    }

    Camera* camera = nullptr;
    SceneObject* pillar = nullptr;
};

TEST_F(SunShadowTest, ThePillarDarkensTheGroundWhereTheSunCastsItAndNowhereElse)
{
    const Image screen = RenderAndRead();
    // Taken from the setting rather than written as a number: darkening white by the shadow's
    // alpha leaves 1 − alpha.
    const float shaded = 1.0f - RenderSettings::shadowColor.a;
    EXPECT_NEAR(GroundAt(screen, 2.0f, 0.0f), shaded, 0.03f) << "down-sun of the pillar";
    EXPECT_NEAR(GroundAt(screen, 3.2f, 0.0f), shaded, 0.03f) << "near the tip of the shadow";
    // The pillar ends at x = −0.5, so this is the first strip of ground visible beside it on the
    // sun's side.
    EXPECT_NEAR(GroundAt(screen, -0.6f, 0.0f), 1.0f, 0.01f) << "up-sun: a blob would lie here";
    EXPECT_NEAR(GroundAt(screen, 2.0f, 1.5f), 1.0f, 0.01f) << "beside the shadow";
    // The top edge at x = 0.5 and height 3 casts to x = 3.5 at 45°, which leaves 3.9 lit and still
    // on the screen.
    EXPECT_NEAR(GroundAt(screen, 3.9f, 0.0f), 1.0f, 0.01f) << "past the tip";
    const FrameStats& stats = renderer->GetStats();
    EXPECT_EQ(stats.shadowPasses, 1);
    EXPECT_EQ(stats.shadowCasters, 1);
    EXPECT_EQ(stats.blobShadows, 0);
}

// A caster that asks for a contact shadow stands on the ground on every side, up-sun too, beside its map
// shadow; one that does not keeps that side lit.
TEST_F(SunShadowTest, AContactShadowDarkensTheFootOfACasterOnEverySide)
{
    if (!renderer)
        GTEST_SKIP();
    pillar->GetComponent<MeshRenderer>()->contactShadow = true;
    Image screen = RenderAndRead();
    EXPECT_LT(GroundAt(screen, -0.6f, 0.0f), 0.99f) << "up-sun of the pillar's foot";
    EXPECT_NEAR(GroundAt(screen, -2.0f, 0.0f), 1.0f, 0.01f) << "well away from it";
    EXPECT_EQ(renderer->GetStats().shadowPasses, 1);
    EXPECT_EQ(renderer->GetStats().blobShadows, 1);
    pillar->GetComponent<MeshRenderer>()->contactShadow = false;
    screen = RenderAndRead();
    EXPECT_NEAR(GroundAt(screen, -0.6f, 0.0f), 1.0f, 0.01f);
}

TEST_F(SunShadowTest, OnlyOpaqueShadowCastersAboveTheGroundShadeIt)
{
    // Each case changes the pillar; the ground down-sun of it must stay lit.
    // One that sank below the ground (into the hole) is still drawn into the map, but the ground lies
    // nearer the sun than it: the depth comparison keeps its shadow off the ground.
    struct Case
    {
        const char* name;
        std::function<void(SceneObject&)> change;
        // Shadow casters expected in the frame after the change.
        int casters;
    };
    // Sunk to −2 the pillar's top is at −0.5, below the ground. The other three are left out of
    // the map altogether, hence 0 casters.
    const Case cases[] = {
        {"sunk below the ground", [](SceneObject& o) { o.GetTransform().SetPosition({0, -2.0f, 0}); }, 1},
        {"renderer casts no shadows", [](SceneObject& o) { o.GetComponent<MeshRenderer>()->castShadows = false; }, 0},
        {"unlit shader", [](SceneObject& o) { o.GetComponent<MeshRenderer>()->SetSharedMaterial(ColorMaterial("Unlit", glm::vec4(1))); }, 0},
        {"faded out", [](SceneObject& o) { o.GetComponent<MeshRenderer>()->SetAnimatedAlpha(0.2f); }, 0},
    };
    for (const auto& [name, change, casters] : cases)
    {
        SCOPED_TRACE(name);
        // Undoes whatever the previous case changed: position, the shadow flag, the material and
        // the alpha.
        pillar->GetTransform().SetPosition({0, 1.5f, 0});
        auto* drawn = pillar->GetComponent<MeshRenderer>();
        drawn->castShadows = true;
        drawn->SetSharedMaterial(ColorMaterial("Lit", glm::vec4(1)));
        drawn->SetAnimatedAlpha(1.0f);
        // Proves that the reset worked; without it a pillar still broken from the last case would
        // let this one pass.
        EXPECT_LT(GroundAt(RenderAndRead(), 2.0f, 0.0f), 0.8f) << "the pillar as set up casts";
        change(*pillar);
        EXPECT_NEAR(GroundAt(RenderAndRead(), 2.0f, 0.0f), 1.0f, 0.01f);
        EXPECT_EQ(renderer->GetStats().shadowCasters, casters);
    }
}

TEST_F(SunShadowTest, TheSwitchAndTheFallbackDrawBlobsWithoutADepthPass)
{
    std::vector<std::string> warnings;
    base::Log::SetSink([&](base::LogLevel level, std::string_view text) {
        if (level == base::LogLevel::Warning)
            warnings.emplace_back(text);
    });
    struct Case
    {
        const char* name;
        ShadowMode mode;
        int mapSize;
        int blobs;
        std::size_t warningsAfter;
    };
    const Case cases[] = {
        {"blob mode", ShadowMode::Blob, 2048, 1, 0},
        {"no shadows", ShadowMode::None, 2048, 0, 0},
        {"a map larger than any texture", ShadowMode::Map, 1 << 20, 1, 1},
        {"the same refused size again: no second warning", ShadowMode::Map, 1 << 20, 1, 1},
        {"a size the context holds: the map again", ShadowMode::Map, 1024, 0, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        RenderSettings::shadowMode = c.mode;
        RenderSettings::shadowMapSize = c.mapSize;
        const Image screen = RenderAndRead();
        const FrameStats& stats = renderer->GetStats();
        EXPECT_EQ(stats.blobShadows, c.blobs);
        EXPECT_EQ(stats.shadowPasses, c.blobs == 0 && c.mode == ShadowMode::Map ? 1 : 0);
        EXPECT_EQ(warnings.size(), c.warningsAfter);
        // A blob lies round the pillar's foot, up-sun too; the map leaves that side lit.
        EXPECT_EQ(GroundAt(screen, -0.6f, 0.0f) < 0.99f, c.blobs > 0);
    }
    base::Log::SetSink({});
    ASSERT_FALSE(warnings.empty());
    EXPECT_NE(warnings.front().find("blob shadows instead"), std::string::npos) << warnings.front();
}

} // namespace
} // namespace engine::test

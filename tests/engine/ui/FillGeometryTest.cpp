/*
 * Checks partial fills twice: first as bare polygons from FillGeometry, then as the vertices a
 * UiImage puts into its draw list. The table-driven cases compare both the area and the bounding
 * box, because area alone cannot tell which side was filled and the box alone cannot tell how
 * much. The image tests then follow a sprite's texture coordinates through filled and sliced
 * drawing.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "UiTestKit.h"
#include "engine/render/Texture.h"
#include "engine/ui/FillGeometry.h"
#include "engine/ui/Sprite.h"

namespace engine::test
{
namespace
{
using Method = FillGeometry::Method;
// At 100 × 100 the full area is 10000, so a fill that is linear in area covers amount × 10000.
// Here y grows upwards: the vertical fill from the bottom starts at 0.
const UiRect::Area SQUARE{{0, 0}, {100, 100}};

// One row of the table: the arguments for FillGeometry::Build, followed by the area and bounds its
// polygons must have.
struct FillCase
{
    // Becomes part of the test's name, so it must be unique in the table and use only letters,
    // digits and underscores.
    const char* name;
    Method method;
    // The meaning depends on the method: 0 is left for Horizontal but bottom for Vertical and
    // Radial360, whose top is 2.
    int origin;
    bool clockwise;
    // May lie outside 0 to 1; the table expects -0.5 to act as empty and 1.7 as full.
    float amount;
    float area;
    glm::vec4 bounds; ///< min x, min y, max x, max y of the filled part
};

class FillShapes : public ::testing::TestWithParam<FillCase>
{
};

TEST_P(FillShapes, CoverTheExpectedPartOfTheRectangle)
{
    const FillCase& c = GetParam();
    FillGeometry::Polygon polygons[FillGeometry::MAX_POLYGONS];
    const int count = FillGeometry::Build(SQUARE, c.method, c.origin, c.amount, c.clockwise, polygons);
    EXPECT_NEAR(FillGeometry::Area(polygons, count), c.area, 0.5f);
    // An empty fill must yield no polygons at all, not degenerate ones, and then there are no
    // points to take bounds from.
    if (c.area == 0.0f)
    {
        EXPECT_EQ(count, 0);
        return;
    }
    // Starting from inverted extremes lets the first point set both corners. The bounds span all
    // polygons together, since a fill may be split into several.
    glm::vec2 low(1e9f);
    glm::vec2 high(-1e9f);
    for (int p = 0; p < count; ++p)
        for (int i = 0; i < polygons[p].count; ++i)
        {
            low = glm::min(low, polygons[p].points[i]);
            high = glm::max(high, polygons[p].points[i]);
        }
    EXPECT_NEAR(low.x, c.bounds.x, 0.01f);
    EXPECT_NEAR(low.y, c.bounds.y, 0.01f);
    EXPECT_NEAR(high.x, c.bounds.z, 0.01f);
    EXPECT_NEAR(high.y, c.bounds.w, 0.01f);
}

// A quarter of a 90 degree sweep is 22.5 degrees, or pi / 8. In the square this cuts a triangle
// 100 high and about 41.4 wide, with an area of about 2071 rather than 2500: radial amounts
// measure angle, not area.
const float TAN_22_5 = std::tan(3.14159265f / 8.0f);

// Some bounds look full though the fill is not: a 90 degree dial at half cuts along the diagonal,
// so its triangle of 5000 still touches all four sides. An eighth of a full dial from the top is
// the triangle between the centre, the top middle and the top right corner: 50 × 50 / 2 = 1250.
INSTANTIATE_TEST_SUITE_P(
    Cases, FillShapes,
    ::testing::Values(
        FillCase{"Empty", Method::Radial360, 0, true, 0.0f, 0.0f, {}},
        FillCase{"NegativeIsEmpty", Method::Horizontal, 0, true, -0.5f, 0.0f, {}},
        FillCase{"Full", Method::Radial360, 2, false, 1.0f, 10000.0f, {0, 0, 100, 100}},
        FillCase{"OverFullIsFull", Method::Vertical, 0, true, 1.7f, 10000.0f, {0, 0, 100, 100}},
        FillCase{"HorizontalFromLeft", Method::Horizontal, 0, true, 0.3f, 3000.0f, {0, 0, 30, 100}},
        FillCase{"HorizontalFromRight", Method::Horizontal, 1, true, 0.3f, 3000.0f, {70, 0, 100, 100}},
        FillCase{"VerticalFromBottom", Method::Vertical, 0, true, 0.6f, 6000.0f, {0, 0, 100, 60}},
        FillCase{"VerticalFromTop", Method::Vertical, 1, true, 0.6f, 6000.0f, {0, 40, 100, 100}},
        // A clockwise dial from six o'clock reaches nine o'clock at a quarter: the lower left.
        FillCase{"DialQuarterClockwise", Method::Radial360, 0, true, 0.25f, 2500.0f, {0, 0, 50, 50}},
        FillCase{
            "DialQuarterCounterClockwise", Method::Radial360, 0, false, 0.25f, 2500.0f, {50, 0, 100, 50}},
        FillCase{"DialEighthFromTheTop", Method::Radial360, 2, true, 0.125f, 1250.0f, {50, 50, 100, 100}},
        FillCase{"DialThreeQuarters", Method::Radial360, 1, true, 0.75f, 7500.0f, {0, 0, 100, 100}},
        FillCase{"HalfDialFromTheBottomEdge", Method::Radial180, 0, true, 0.5f, 5000.0f, {0, 0, 50, 100}},
        FillCase{"QuarterDialHalfWay", Method::Radial90, 0, true, 0.5f, 5000.0f, {0, 0, 100, 100}},
        FillCase{"QuarterDialQuarterWay",
                 Method::Radial90,
                 0,
                 true,
                 0.25f,
                 50.0f * 100.0f * TAN_22_5,
                 {0, 0, 100 * TAN_22_5, 100}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(UiImageDrawing, FilledImageMapsTheSpriteOntoTheShownPart)
{
    UiScene scene({200, 200}, {200, 200});
    auto texture = std::make_shared<Texture>(64, 32);
    UiImage* bar = scene.Box("Progress", nullptr, {0, 0}, {100, 20});
    bar->SetSprite(Sprite::FromTexture(texture));
    bar->type = UiImage::Type::Filled;
    bar->SetFillAmount(0.5f);
    scene.system->BuildDrawLists();
    const DrawList2D& list = scene.system->GetLayers().front()->list;
    ASSERT_EQ(list.commands.size(), 1u);
    EXPECT_EQ(list.commands[0].texture, texture.get());
    float maxU = 0.0f;
    float maxX = 0.0f;
    for (const auto& vertex : list.vertices)
    {
        maxU = std::max(maxU, vertex.uv.x);
        maxX = std::max(maxX, vertex.position.x);
    }
    // Half the bar shows half the sprite: the picture is cut off at u = 0.5, not squeezed into the
    // shorter bar.
    EXPECT_NEAR(maxU, 0.5f, 1e-5f);
    EXPECT_NEAR(maxX, 100.0f, 1e-3f); // 50 wide from the left edge at 50

    // The setter itself clamps, so the getter returns 1 and not the 3 passed in.
    bar->SetFillAmount(3.0f);
    EXPECT_EQ(bar->GetFillAmount(), 1.0f);
    bar->SetFillAmount(0.0f);
    scene.system->BuildDrawLists();
    // The layer remains at zero fill; only its geometry is gone.
    EXPECT_TRUE(scene.system->GetLayers().front()->list.vertices.empty());
}

TEST(UiImageDrawing, SlicedImageKeepsItsBordersAndNativeSizeFollowsTheSprite)
{
    UiScene scene({400, 400}, {400, 400});
    // The sprite is a 32 × 32 part of a 64 × 64 texture with borders of 8, so sizes taken from the
    // texture by mistake would show up.
    auto texture = std::make_shared<Texture>(64, 64);
    auto sprite =
        std::make_shared<Sprite>(texture, glm::vec4(0, 0, 32, 32), "Panel", glm::vec2(0.5f), glm::vec4(8));
    UiImage* panel = scene.Box("Panel", nullptr, {0, 0}, {10, 10});
    panel->SetSprite(sprite);
    panel->SetNativeSize();
    EXPECT_EQ(panel->GetRect().GetSize(), glm::vec2(32, 32));
    panel->GetRect().SetSizeDelta({300, 100});
    panel->type = UiImage::Type::Sliced;
    scene.system->BuildDrawLists();
    const DrawList2D& list = scene.system->GetLayers().front()->list;
    // Three columns by three rows of quads, each with its own four vertices; neighbours share
    // none.
    EXPECT_EQ(list.vertices.size(), 9u * 4u);
    // The first quad is the bottom-left corner: 8 pixels square whatever the panel's size.
    const auto& v = list.vertices;
    EXPECT_NEAR(v[1].position.x - v[0].position.x, 8.0f, 1e-3f);
    EXPECT_NEAR(v[3].position.y - v[0].position.y, 8.0f, 1e-3f);
    // Texture coordinates are fractions of the whole texture, so the border is 8 / 64 = 0.125, not
    // 8 / 32 of the sprite's part.
    EXPECT_NEAR(v[1].uv.x - v[0].uv.x, 8.0f / 64.0f, 1e-5f);
}

} // namespace
} // namespace engine::test

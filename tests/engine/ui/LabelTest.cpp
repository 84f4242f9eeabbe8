/*
 * Checks text from UTF-8 decoding through layout to glyph quads and atlas texels. The label tests
 * put text on a scene, then either ask the label for its measurements or call BuildDrawLists and
 * read the vertices of the front layer. Changes to label fields reach the vertices only with the
 * next BuildDrawLists, so a test that changes one builds again before it looks. Line breaking,
 * UTF-8 conversion and atlas growth are also tested directly, without a scene.
 */
#include <gtest/gtest.h>

#include "UiTestKit.h"
#include "engine/render/Texture.h"
#include "engine/ui/Font.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextLayout.h"

namespace engine::test
{
namespace
{
// Both anchors are the same point, the canvas centre, so `size` is the rectangle's full size and a
// later SetSizeDelta sets the size outright. The scene object holds the component; callers only
// borrow the pointer.
Label* MakeLabel(UiScene& scene, const std::string& text, const glm::vec2& size, float fontSize = 40.0f)
{
    UiRect* rect = scene.Element("Text", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size);
    auto* label = rect->GetSceneObject().AddComponent<Label>();
    label->fontSize = fontSize;
    label->SetText(text);
    return label;
}

// The covered texels of the atlas under one quad's texture coordinates.
int CoveredTexels(const Texture& atlas, const DrawList2D::Vertex* quad)
{
    // Corners 0 and 2 are diagonal. Taking the minimum and maximum gives the right box whichever
    // way the coordinates run, and scaling by the atlas size turns them into texels.
    const glm::vec2 low = glm::min(quad[0].uv, quad[2].uv) * glm::vec2(atlas.GetWidth(), atlas.GetHeight());
    const glm::vec2 high = glm::max(quad[0].uv, quad[2].uv) * glm::vec2(atlas.GetWidth(), atlas.GetHeight());
    int covered = 0;
    for (int y = static_cast<int>(low.y); y < static_cast<int>(high.y); ++y)
        for (int x = static_cast<int>(low.x); x < static_cast<int>(high.x); ++x)
            covered += atlas.GetPixel(x, y).r > 0.5f ? 1 : 0;
    return covered;
}

TEST(Label, ChineseAndEnglishTextsRasteriseIntoTheAtlas)
{
    ASSERT_NE(Font::Default(), nullptr) << "the CJK font is missing: " << Font::DEFAULT_PATH;
    for (const char* text : {"获取", "等级", "视频播放失败", "GET"})
    {
        SCOPED_TRACE(text);
        UiScene scene;
        Label* label = MakeLabel(scene, text, {600, 100});
        scene.system->BuildDrawLists();
        const DrawList2D& list = scene.system->GetLayers().front()->list;
        // Quads are counted per code point, not per byte: "获取" is six bytes but two characters, so
        // eight vertices.
        const std::size_t characters = TextLayout::DecodeUtf8(text).size();
        ASSERT_EQ(list.vertices.size(), characters * 4);
        ASSERT_EQ(list.commands.size(), 1u);
        EXPECT_TRUE(list.commands[0].alphaTexture);
        const Texture& atlas = *GlyphAtlas::Shared().GetTexture();
        EXPECT_EQ(list.commands[0].texture, &atlas);
        // Four vertices per glyph, so glyph i starts at i * 4. A quad alone proves little, since
        // it could point at an empty part of the atlas; hence the look at the texels.
        for (std::size_t i = 0; i < characters; ++i)
            EXPECT_GT(CoveredTexels(atlas, &list.vertices[i * 4]), 20) << "glyph " << i << " is blank";
        EXPECT_EQ(label->GetLineCount(), 1);
    }
}

TEST(Label, AnOutlineRingsEveryGlyphUnderTheTextAndFadesWithIt)
{
    UiScene scene;
    Label* label = MakeLabel(scene, "+12", {600, 100});
    // The half alpha is what the outline must pick up: its own alpha 1.0 times the text's 0.5
    // gives the 0.5 expected below.
    label->color = glm::vec4(1.0f, 0.9f, 0.4f, 0.5f);
    label->outlineColor = glm::vec4(0.1f, 0.1f, 0.0f, 1.0f);
    label->outlineWidth = 3.0f;
    scene.system->BuildDrawLists();
    const DrawList2D& list = scene.system->GetLayers().front()->list;
    // Eight ring copies of the three glyphs, then the text itself on top.
    ASSERT_EQ(list.vertices.size(), 9u * 3u * 4u);
    // Vertex 96 is the first corner of "+" in the text itself, and vertex 0 the same corner in the
    // first ring copy, so their difference is purely the outline's offset.
    const std::size_t textStart = 8u * 3u * 4u;
    for (std::size_t i = 0; i < textStart; ++i)
        EXPECT_EQ(list.vertices[i].color, glm::vec4(0.1f, 0.1f, 0.0f, 0.5f)) << "vertex " << i;
    for (std::size_t i = textStart; i < list.vertices.size(); ++i)
        EXPECT_EQ(list.vertices[i].color, label->color);
    // Each ring copy is the glyph moved by the width, in canvas units.
    EXPECT_NEAR(list.vertices[0].position.x - list.vertices[textStart].position.x,
                3.0f * scene.system->GetLocalToPixels(label->GetRect())[0][0], 0.01f);

    // A width of zero must drop the ring copies altogether, leaving 12 vertices instead of 108.
    label->outlineWidth = 0.0f;
    scene.system->BuildDrawLists();
    EXPECT_EQ(scene.system->GetLayers().front()->list.vertices.size(), 3u * 4u);
}

TEST(Label, PreferredSizeScalesWithTheFontAndNotWithTheScreen)
{
    UiScene scene;
    Label* label = MakeLabel(scene, "等级", {50, 50}, 40.0f);
    // Two characters at size 40 give about 80 although the rectangle is only 50 wide: the
    // preferred width is that of the unwrapped text.
    const float width = label->GetPreferredWidth();
    EXPECT_NEAR(width, 80.0f, 4.0f); // Chinese characters are about one em wide
    label->fontSize = 80.0f;
    EXPECT_NEAR(label->GetPreferredWidth(), 2.0f * width, 1e-3f);

    // On a screen of twice the pixels the text measures the same in canvas units, while its
    // glyphs are rasterised at twice the pixel size.
    label->fontSize = 40.0f;
    // Builds the lists anew on every call, so the second call sees the new screen size. Vertices 0
    // and 3 lie at opposite ends of the first glyph's height.
    const auto glyphHeight = [&]
    {
        scene.system->BuildDrawLists();
        const auto& vertices = scene.system->GetLayers().front()->list.vertices;
        return vertices[3].position.y - vertices[0].position.y;
    };
    const float small = glyphHeight();
    Device::SetScreenSize(2160, 3840);
    EXPECT_NEAR(glyphHeight(), 2.0f * small, 2.0f);
    EXPECT_NEAR(label->GetPreferredWidth(), width, 1e-4f);
}

TEST(Label, WrapsChineseBetweenCharactersAndEnglishAtSpaces)
{
    UiScene scene;
    Label* chinese = MakeLabel(scene, "获取获取获取获取", {100, 50}, 40.0f);
    EXPECT_EQ(chinese->GetLineCount(), 4); // two characters of about 40 fit in 100
    // GetLineHeight is relative to the font size, so it is multiplied by 40 to get canvas units.
    // Unlike the width, the preferred height depends on wrapping: four lines here.
    const float lineHeight = Font::Default()->GetLineHeight() * 40.0f;
    EXPECT_NEAR(chinese->GetPreferredHeight(), 4.0f * lineHeight, 1e-3f);
    chinese->wrap = false;
    EXPECT_EQ(chinese->GetLineCount(), 1);

    Label* english = MakeLabel(scene, "Video playback failed", {10, 50}, 40.0f);
    // The width is derived from the measured text, so the test needs no fixed glyph widths. "Video
    // playback" is 14 of the 21 characters, which fits in three quarters; the whole text does not.
    english->GetRect().SetSizeDelta({english->GetPreferredWidth() * 0.75f, 50});
    EXPECT_EQ(english->GetLineCount(), 2); // "Video playback" / "failed"
    english->SetText("Video\nplayback failed");
    // 2000 units are far more than the text needs, so the second line can only come from the
    // newline.
    english->GetRect().SetSizeDelta({2000, 50});
    EXPECT_EQ(english->GetLineCount(), 2);
}

TEST(Label, ClosingPunctuationStaysWithTheCharacterBeforeIt)
{
    const auto font = Font::Default();
    TextLayout layout;
    TextLayout::Settings settings;
    settings.fontSize = 40.0f;
    // Expected lines are "你", "好，" and "世界". Plain breaking after two characters would give "你好",
    // "，世" and "界", also three, so the line count alone proves nothing and the carets decide. The
    // extra 1.0 in the box keeps rounding from pushing out the second character.
    const std::u32string text = U"你好，世界";
    // Room for exactly two characters: "，" would start the second line, so "好" moves down with it.
    settings.box = {2.0f * font->GetAdvance(font->GetGlyphIndex(U'你')) * 40.0f + 1.0f, 100.0f};
    layout.Build(*font, text, settings);
    ASSERT_EQ(layout.lineWidths.size(), 3u);
    EXPECT_EQ(layout.carets[1].y, layout.carets[2].y); // 好 and ，share a line
    EXPECT_LT(layout.carets[1].y, layout.carets[0].y); // below 你
}

TEST(Label, AlignmentPlacesTheTextInsideTheRectangle)
{
    // Screen and reference size are equal, so one canvas unit is one pixel and the preferred width
    // can be used as pixels. The centred 600 × 300 rectangle spans 200 to 800 across and 350 to
    // 650 down.
    UiScene scene({1000, 1000}, {1000, 1000});
    Label* label = MakeLabel(scene, "GET", {600, 300}, 60.0f);
    struct Case
    {
        Label::Alignment alignment;
        float expectedX; // centre of the glyphs' box, pixels
        float expectedY;
    };
    // Half of this width, and 30 as half the font size, lead from a corner of the rectangle to the
    // centre of the text.
    const float w = label->GetPreferredWidth();
    for (const Case& c : {Case{Label::Alignment::MiddleCenter, 500.0f, 500.0f},
                          Case{Label::Alignment::UpperLeft, 200.0f + w / 2, 350.0f + 30.0f},
                          Case{Label::Alignment::LowerRight, 800.0f - w / 2, 650.0f - 30.0f}})
    {
        label->alignment = c.alignment;
        scene.system->BuildDrawLists();
        // Starts inside out, so the first vertex replaces both bounds.
        glm::vec2 low(1e9f), high(-1e9f);
        for (const auto& vertex : scene.system->GetLayers().front()->list.vertices)
        {
            low = glm::min(low, vertex.position);
            high = glm::max(high, vertex.position);
        }
        // The tolerances allow for glyph boxes that do not fill the measured width and line height
        // exactly.
        EXPECT_NEAR((low.x + high.x) / 2, c.expectedX, 6.0f) << static_cast<int>(c.alignment);
        EXPECT_NEAR((low.y + high.y) / 2, c.expectedY, 12.0f) << static_cast<int>(c.alignment);
    }
}

TEST(Label, Utf8RoundTripsAndBrokenBytesBecomeReplacementCharacters)
{
    // The four bytes from F0 form one code point, U+1F600; FF can never occur in UTF-8 and becomes
    // a single U+FFFD.
    const std::u32string decoded = TextLayout::DecodeUtf8("a等\xF0\x9F\x98\x80\xFF");
    EXPECT_EQ(decoded, (std::u32string{U'a', U'等', U'\U0001F600', U'\uFFFD'}));
    std::string encoded;
    for (const char32_t c : std::u32string(U"a等\U0001F600"))
        TextLayout::AppendUtf8(encoded, c);
    EXPECT_EQ(encoded, "a等\xF0\x9F\x98\x80");
    // E7 AD are the first two of the three bytes of "等". Each stray byte yields its own
    // replacement character, not one for the whole sequence.
    EXPECT_EQ(TextLayout::DecodeUtf8("\xE7\xAD"), (std::u32string{U'\uFFFD', U'\uFFFD'})); // cut short
}

TEST(GlyphAtlas, GrowsWhenFullAndLabelsFollowTheNewGeneration)
{
    // An atlas of its own rather than the shared one, whose glyphs from other tests would upset
    // the count of blocks.
    GlyphAtlas atlas;
    const std::uint64_t first = atlas.GetGeneration();
    std::vector<std::uint8_t> block(200 * 200, 255);
    // 25 blocks of 201 × 201 overflow 1024 × 1024 (5 × 5 would just fit; the 26th does not).
    for (unsigned i = 0; i < 26; ++i)
        atlas.Add(GlyphAtlas::Key(1, i, 200), block.data(), 200, 200, 200, {0, 0});
    EXPECT_EQ(atlas.GetTexture()->GetWidth(), 2 * GlyphAtlas::INITIAL_SIZE);
    EXPECT_GT(atlas.GetGeneration(), first);
    // The first block is looked up after the growth: its key must still be known and its texels,
    // all 255, must still read as 1.0.
    const GlyphAtlas::Entry* entry = atlas.Find(GlyphAtlas::Key(1, 0, 200));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(atlas.GetTexture()->GetPixel(entry->position.x + 5, entry->position.y + 5).r, 1.0f);
    // Texture coordinates are fractions of the current size, so the same 200 texels shrink from
    // 200/1024 to 200/2048 when the atlas doubles. Coordinates taken before the growth no longer
    // fit, which the generation number reveals.
    EXPECT_EQ(atlas.GetUvRect(*entry).z, 200.0f / 2048.0f);
}

} // namespace
} // namespace engine::test

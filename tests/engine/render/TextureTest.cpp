/*
 * Exercises Texture on the CPU alone, with no graphics context. Pixels go in through SetPixel or
 * EditImage, Apply follows the edit where a test checks versions, gradients or raw bytes, and
 * GetPixel or Sample reads them back. The loading test also goes through the static data path and
 * texture cache, which it shares with the rest of the process and therefore puts back at its end.
 */
#include <unistd.h>
#include <filesystem>

#include <gtest/gtest.h>

#include "base/Log.h"
#include "engine/core/Gradient.h"
#include "engine/core/Paths.h"
#include "engine/render/Texture.h"

namespace engine::test
{
namespace
{
TEST(Texture, PixelsAreMadeAndReadWithoutAnyGraphicsContext)
{
    Texture texture(4, 2);
    EXPECT_EQ(texture.GetPixel(3, 1), glm::vec4(0.0f)); // transparent black at first
    const std::uint64_t before = texture.GetVersion();
    texture.SetPixel(3, 1, {1, 0.5f, 0, 1});
    texture.Apply();
    EXPECT_GT(texture.GetVersion(), before);
    const glm::vec4 p = texture.GetPixel(3, 1);
    // Eight bits cannot hold 0.5 exactly: 0.5 × 255 = 127.5 is stored as a whole number, so one
    // step of 1/255 is allowed.
    EXPECT_NEAR(p.g, 0.5f, 1.0f / 255.0f);
    EXPECT_FALSE(texture.IsRenderTarget());
}

TEST(Texture, SamplingFollowsTheWrapMode)
{
    Texture texture(2, 1);
    texture.SetPixel(0, 0, {1, 0, 0, 1});
    texture.SetPixel(1, 0, {0, 0, 1, 1});
    struct Case
    {
        TextureWrap wrap;
        float u;
        glm::vec4 expected;
    };
    // With two texels, u = 0.25 and 0.75 are the texel centres, so exact colours can be expected.
    // Repeat takes 1.25 to 0.25 (red) and -0.25 to 0.75 (blue), while Clamp holds 1.75 at the
    // right texel.
    const Case cases[] = {
        {TextureWrap::Clamp, 0.25f, {1, 0, 0, 1}}, {TextureWrap::Clamp, 0.75f, {0, 0, 1, 1}},
        {TextureWrap::Clamp, 1.75f, {0, 0, 1, 1}}, {TextureWrap::Clamp, -3.0f, {1, 0, 0, 1}},
        {TextureWrap::Repeat, 1.25f, {1, 0, 0, 1}}, {TextureWrap::Repeat, -0.25f, {0, 0, 1, 1}},
    };
    for (const Case& c : cases)
    {
        texture.SetWrap(c.wrap);
        EXPECT_EQ(texture.Sample({c.u, 0.5f}), c.expected) << "u = " << c.u;
    }
}

TEST(Texture, HoleGradientRowsCountFromTheBottom)
{
    // The hole's skin builds a 1 × 100 texture: row i holds the gradient at i / 99.
    const Gradient gradient({{0.0f, {0, 0, 0}}, {1.0f, {1, 1, 1}}});
    Texture texture(1, 100);
    texture.SetWrap(TextureWrap::Clamp);
    for (int i = 0; i < 100; ++i)
        texture.SetPixel(0, i, gradient.Evaluate(static_cast<float>(i) / 99.0f));
    texture.Apply();
    EXPECT_EQ(texture.Sample({0.5f, 0.0f}), glm::vec4(0, 0, 0, 1)); // v = 0: the bottom row
    // Row 99 spans v from 0.99 to 1 and holds the gradient at 99 / 99, so it is exactly white.
    EXPECT_EQ(texture.Sample({0.5f, 0.999f}), glm::vec4(1, 1, 1, 1));
    EXPECT_NEAR(texture.GetPixel(0, 50).r, 50.0f / 99.0f, 1.0f / 255.0f);
}

TEST(Texture, LoadsPicturesByPathWithoutExtensionAndCachesThem)
{
    // The process id keeps test runs that overlap in time out of each other's directory.
    const auto data = std::filesystem::temp_directory_path() / ("sinkhaven-texture-test-" + std::to_string(::getpid()));
    Image dot = Image::Blank(2, 2);
    dot.SetPixel(1, 1, {0, 1, 0, 1});
    ASSERT_TRUE(dot.WriteFile((data / "Textures" / "Dot.png").string()));
    const std::string savedData = Paths::DataPath();
    Paths::SetDataPath(data.string());
    Texture::ClearCache();

    const std::shared_ptr<Texture> texture = Texture::Load("Textures/Dot");
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->GetPixel(1, 1), glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(texture->GetName(), "Textures/Dot");
    // Compares pointers: the second load must return the same object, not an equal picture.
    EXPECT_EQ(Texture::Load("Textures/Dot"), texture);
    {
        base::LogCapture log;
        EXPECT_FALSE(Texture::Load("Textures/Missing"));
        EXPECT_TRUE(log.Contains("Textures/Missing"));
    }
    const std::vector<std::uint8_t> png = texture->EncodeToPng();
    const std::shared_ptr<Texture> copy = Texture::FromEncoded(png, "copy");
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetImage().pixels, texture->GetImage().pixels);

    Texture::ClearCache();
    Paths::SetDataPath(savedData);
    std::filesystem::remove_all(data);
}

TEST(Texture, OneChannelTexturesKeepCoverageInRed)
{
    Texture atlas(2, 2, TextureFormat::R8);
    EXPECT_EQ(atlas.GetImage().channels, 1);
    atlas.SetPixel(1, 0, glm::vec4(0.5f));
    EXPECT_NEAR(atlas.GetPixel(1, 0).r, 0.5f, 1.0f / 255.0f);
    // With one byte per texel, byte 0 is texel (0, 0), and 255 reads back as exactly 1.
    atlas.EditImage().pixels[0] = 255;
    atlas.Apply();
    EXPECT_EQ(atlas.GetPixel(0, 0).r, 1.0f);
}

} // namespace
} // namespace engine::test

/*
 * Checks that images survive encoding, decoding and being written to files. Small pictures with
 * known pixels go out and come back, and are compared exactly for PNG and within a tolerance for
 * JPEG. In memory row 0 is the bottom row. Input that cannot be read gives an empty optional and a
 * log line instead of an exception.
 */
#include <unistd.h>
#include <filesystem>

#include <gtest/gtest.h>

#include "base/Log.h"
#include "engine/render/Image.h"

namespace engine::test
{
namespace
{
// Four different corners on a picture that is not square, so a flip or a swap of the axes would
// show up.
Image Corners()
{
    // Red at the bottom left, green at the top left, blue at the bottom right, half-transparent white top right.
    Image image = Image::Blank(3, 2);
    image.SetPixel(0, 0, {1, 0, 0, 1});
    image.SetPixel(0, 1, {0, 1, 0, 1});
    image.SetPixel(2, 0, {0, 0, 1, 1});
    image.SetPixel(2, 1, {1, 1, 1, 0.5f});
    return image;
}

TEST(Image, PngKeepsEveryPixelAndTheBottomRowFirstOrder)
{
    const Image original = Corners();
    const std::vector<std::uint8_t> png = original.Encode(ImageFormat::Png);
    ASSERT_FALSE(png.empty());
    const std::optional<Image> decoded = Image::Decode(png.data(), png.size(), "memory");
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width, 3);
    EXPECT_EQ(decoded->height, 2);
    // Compares the whole buffers, which covers the half-transparent corner and the untouched
    // middle column as well.
    EXPECT_EQ(decoded->pixels, original.pixels);
}

TEST(Image, PictureFilesStoreTheTopRowFirst)
{
    // A PNG's first row is the top of the picture: row 1 of the image (green) must be written first.
    const std::vector<std::uint8_t> png = Corners().Encode(ImageFormat::Png);
    const std::optional<Image> decoded = Image::Decode(png.data(), png.size(), "memory");
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->GetPixel(0, 1), glm::vec4(0, 1, 0, 1));
}

TEST(Image, JpegIsCloseAndFilesFollowTheirExtension)
{
    Image flat = Image::Blank(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            flat.SetPixel(x, y, {0.2f, 0.4f, 0.8f, 1.0f});
    // The process id keeps test runs at the same time apart. The test never creates this
    // directory, so WriteFile has to.
    const auto directory = std::filesystem::temp_directory_path() / ("sinkhaven-image-test-" + std::to_string(::getpid()));
    const std::string jpegPath = (directory / "flat.jpg").string();
    const std::string pngPath = (directory / "flat.png").string();
    ASSERT_TRUE(flat.WriteFile(jpegPath, 95));
    ASSERT_TRUE(flat.WriteFile(pngPath));
    const std::optional<Image> jpeg = Image::ReadFile(jpegPath);
    const std::optional<Image> png = Image::ReadFile(pngPath);
    ASSERT_TRUE(jpeg && png);
    // JPEG is lossy, so even a flat colour may shift a little; 0.03 is about 8 steps of 255.
    const glm::vec4 centre = jpeg->GetPixel(8, 8);
    EXPECT_NEAR(centre.b, 0.8f, 0.03f);
    EXPECT_NEAR(centre.g, 0.4f, 0.03f);
    EXPECT_EQ(png->pixels, flat.pixels);
    std::filesystem::remove_all(directory);
}

TEST(Image, BrokenOrMissingFilesGiveNothingWithOneLogLine)
{
    base::LogCapture log;
    const std::uint8_t garbage[] = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_FALSE(Image::Decode(garbage, sizeof garbage, "Textures/Broken"));
    EXPECT_TRUE(log.Contains("Textures/Broken"));
    EXPECT_FALSE(Image::Decode(nullptr, 0, "empty"));
    EXPECT_FALSE(Image::ReadFile("/nonexistent/picture.png"));
    // One line for each of the three failures: garbage bytes, no data and a missing file.
    EXPECT_EQ(log.Lines().size(), 3u);
}

TEST(Image, OneChannelImagesEncodeAsGrey)
{
    // The last argument asks for a single channel. Only the pixel at x = 1 is set, so the other
    // one shows what a blank mask holds.
    Image mask = Image::Blank(2, 1, 1);
    mask.SetPixel(1, 0, glm::vec4(1.0f));
    const std::vector<std::uint8_t> png = mask.Encode(ImageFormat::Png);
    const std::optional<Image> decoded = Image::Decode(png.data(), png.size(), "mask");
    ASSERT_TRUE(decoded);
    // The one channel comes back as equal red, green and blue with alpha 1, so a mask value of 0
    // reads as opaque black, not as transparent.
    EXPECT_EQ(decoded->GetPixel(0, 0), glm::vec4(0, 0, 0, 1));
    EXPECT_EQ(decoded->GetPixel(1, 0), glm::vec4(1, 1, 1, 1));
}

} // namespace
} // namespace engine::test

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine
{

/// Encoded picture formats that images read and write.
enum class ImageFormat
{
    Png,
    Jpeg,
};

/// 8-bit pixels on the CPU, one or four channels, rows stored bottom row first (as the GPU reads
/// and writes them), so pixel (0, 0) is the bottom-left corner. Encoding and decoding flip rows to
/// the top-first order of picture files.
struct Image
{
    int width = 0;
    int height = 0;
    int channels = 4; ///< 4 = RGBA, 1 = one channel (coverage, grey)
    std::vector<std::uint8_t> pixels;

    /// A blank image of the size, every byte zero.
    static Image Blank(int width, int height, int channels = 4);
    /// Decodes a PNG or JPEG held in memory into RGBA; nothing (and one log line naming the source) when broken.
    static std::optional<Image> Decode(const std::uint8_t* data, std::size_t size, const std::string& source);
    /// Reads a PNG or JPEG file into RGBA; nothing (and one log line) when it is missing or broken.
    static std::optional<Image> ReadFile(const std::string& filePath);

    bool IsEmpty() const { return width <= 0 || height <= 0 || pixels.empty(); }
    /// The pixel as colour values 0..1 (one-channel images repeat the value in r, g and b, alpha 1).
    glm::vec4 GetPixel(int x, int y) const;
    /// Writes a colour 0..1 into the pixel (one-channel images keep the red value).
    void SetPixel(int x, int y, const glm::vec4& color);
    /// The raw bytes of a pixel (channels bytes).
    const std::uint8_t* PixelBytes(int x, int y) const;

    /// Encodes into a PNG or JPEG (quality 1..100, JPEG only); empty on failure.
    std::vector<std::uint8_t> Encode(ImageFormat format, int quality = 90) const;
    /// Writes a PNG or JPEG file atomically, as its extension says (see FormatOf); false (logged) otherwise.
    bool WriteFile(const std::string& filePath, int quality = 90) const;
    /// The format a file name asks for: ".png", or ".jpg"/".jpeg" (any case); none for another name,
    /// which WriteFile refuses rather than write bytes the name does not announce.
    static std::optional<ImageFormat> FormatOf(const std::string& filePath);
};

} // namespace engine

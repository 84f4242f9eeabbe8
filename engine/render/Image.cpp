/*
 * Converts between picture files and 8-bit pixels in memory, using stb_image to decode and
 * stb_image_write to encode. ReadFile passes the file's bytes to Decode, and WriteFile picks a
 * format from the name, calls Encode and writes the result. Both directions go through FlipRows,
 * so the rest of the code sees only the bottom-first row order. Failures come back as an empty
 * optional, an empty vector or false.
 */
#include "engine/render/Image.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <string_view>

#include <stb_image.h>
#include <stb_image_write.h>

#include "base/Files.h"
#include "base/Log.h"

namespace engine
{
namespace
{
std::uint8_t ToByte(float value) { return static_cast<std::uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f); }

// Write callback for stb_image_write, which may call it many times for one picture; context is the
// output vector, and each chunk goes on its end.
void AppendBytes(void* context, void* data, int size)
{
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

// Picture files store the top row first; images keep the bottom row first.
std::vector<std::uint8_t> FlipRows(const std::vector<std::uint8_t>& pixels, int width, int height, int channels)
{
    // One row in bytes. With height 3, output row 0 comes from input row 2, row 1 from row 1 and
    // row 2 from row 0, so flipping twice restores the original.
    const std::size_t stride = static_cast<std::size_t>(width) * static_cast<std::size_t>(channels);
    std::vector<std::uint8_t> flipped(pixels.size());
    for (int y = 0; y < height; ++y)
        std::memcpy(flipped.data() + static_cast<std::size_t>(y) * stride,
                    pixels.data() + static_cast<std::size_t>(height - 1 - y) * stride, stride);
    return flipped;
}

// Lowers the case of the text only, so the suffix must be given in lower case: "A.PNG" matches
// ".png".
bool EndsWith(std::string_view text, std::string_view suffix)
{
    if (text.size() < suffix.size())
        return false;
    for (std::size_t i = 0; i < suffix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[text.size() - suffix.size() + i])) != suffix[i])
            return false;
    return true;
}
} // namespace

Image Image::Blank(int width, int height, int channels)
{
    assert(width >= 0 && height >= 0 && (channels == 1 || channels == 4));
    Image image;
    image.width = width;
    image.height = height;
    image.channels = channels;
    // The factors are widened before multiplying because the product can exceed an int: 40000 x
    // 40000 x 4 is 6.4 billion. A zero width or height gives no pixels, and IsEmpty is then true.
    image.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * static_cast<std::size_t>(channels), 0);
    return image;
}

std::optional<Image> Image::Decode(const std::uint8_t* data, std::size_t size, const std::string& source)
{
    // stb_image takes the length as an int, so larger sizes are refused before the cast below.
    if (!data || size == 0 || size > 0x7FFFFFFF)
    {
        base::Log::Error("Image.Decode: \"" + source + "\" is empty");
        return std::nullopt;
    }
    int width = 0, height = 0, fileChannels = 0;
    // The final 4 makes stb_image expand every picture to RGBA, whatever fileChannels reports; the
    // copy and the flip below rely on four bytes per pixel.
    stbi_uc* decoded = stbi_load_from_memory(data, static_cast<int>(size), &width, &height, &fileChannels, 4);
    if (!decoded)
    {
        base::Log::Error("Image.Decode: \"" + source + "\" is not a readable PNG or JPEG (" + stbi_failure_reason() + ")");
        return std::nullopt;
    }
    Image image;
    image.width = width;
    image.height = height;
    image.channels = 4;
    std::vector<std::uint8_t> topFirst(decoded, decoded + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    stbi_image_free(decoded);
    image.pixels = FlipRows(topFirst, width, height, 4);
    return image;
}

std::optional<Image> Image::ReadFile(const std::string& filePath)
{
    const std::optional<std::vector<std::uint8_t>> bytes = base::Files::ReadBytes(filePath);
    if (!bytes)
    {
        base::Log::Error("Image.ReadFile: cannot read \"" + filePath + "\"");
        return std::nullopt;
    }
    return Decode(bytes->data(), bytes->size(), filePath);
}

// Rows are packed without padding. In an RGBA image 4 pixels wide, pixel (1, 2) starts at byte (2
// * 4 + 1) * 4 = 36. The bounds are checked by the assert alone, so callers must pass coordinates
// inside the image.
const std::uint8_t* Image::PixelBytes(int x, int y) const
{
    assert(x >= 0 && x < width && y >= 0 && y < height);
    return pixels.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) *
                               static_cast<std::size_t>(channels);
}

glm::vec4 Image::GetPixel(int x, int y) const
{
    const std::uint8_t* p = PixelBytes(x, y);
    if (channels == 1)
    {
        const float v = p[0] / 255.0f;
        return {v, v, v, 1.0f};
    }
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Image::SetPixel(int x, int y, const glm::vec4& color)
{
    // Reuses the address calculation of the const method; casting const away is allowed because
    // this method is not const and the image owns the bytes.
    auto* p = const_cast<std::uint8_t*>(PixelBytes(x, y));
    p[0] = ToByte(color.r);
    if (channels == 4)
    {
        p[1] = ToByte(color.g);
        p[2] = ToByte(color.b);
        p[3] = ToByte(color.a);
    }
}

std::vector<std::uint8_t> Image::Encode(ImageFormat format, int quality) const
{
    std::vector<std::uint8_t> out;
    if (IsEmpty())
        return out;
    const std::vector<std::uint8_t> topFirst = FlipRows(pixels, width, height, channels);
    int ok = 0;
    if (format == ImageFormat::Png)
        ok = stbi_write_png_to_func(AppendBytes, &out, width, height, channels, topFirst.data(), width * channels);
    else
        ok = stbi_write_jpg_to_func(AppendBytes, &out, width, height, channels, topFirst.data(), std::clamp(quality, 1, 100));
    // A failed encoder may already have appended some bytes; clearing them keeps an empty result
    // as the sign of failure.
    if (!ok)
        out.clear();
    return out;
}

std::optional<ImageFormat> Image::FormatOf(const std::string& filePath)
{
    if (EndsWith(filePath, ".png"))
        return ImageFormat::Png;
    if (EndsWith(filePath, ".jpg") || EndsWith(filePath, ".jpeg"))
        return ImageFormat::Jpeg;
    return std::nullopt;
}

bool Image::WriteFile(const std::string& filePath, int quality) const
{
    const std::optional<ImageFormat> format = FormatOf(filePath);
    if (!format)
    {
        base::Log::Error("Image.WriteFile: \"" + filePath + "\" names no picture format (.png, .jpg or .jpeg)");
        return false;
    }
    const std::vector<std::uint8_t> bytes = Encode(*format, quality);
    // Covers both an image without pixels and a failed encoder, so nothing is written in either
    // case.
    if (bytes.empty())
    {
        base::Log::Error("Image.WriteFile: cannot encode a " + std::to_string(width) + "x" + std::to_string(height) +
                   " image for \"" + filePath + "\"");
        return false;
    }
    return base::Files::WriteAtomic(filePath, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

} // namespace engine

#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Image.h"

namespace engine
{

/// What lies between the texels when sampling.
enum class TextureFilter
{
    Point,
    Bilinear,
};

/// What sampling beyond 0..1 does.
enum class TextureWrap
{
    Clamp,
    Repeat,
};

/// Pixel layout of a texture.
enum class TextureFormat
{
    RGBA8, ///< colour with alpha
    R8,    ///< one channel (glyph coverage); samples as (r, 0, 0, 1)
};

/// A picture for materials and the user interface. The pixels live on the CPU and are copied to the
/// GPU lazily, the first time the renderer draws with the texture after a change (Apply), so textures
/// can be made, edited and read back in tests that have no graphics context at all.
///
/// Texture coordinates: uv (0, 0) is the bottom-left pixel, as are pixel (0, 0) and row 0.
class Texture
{
public:
    /// A texture of the size, every pixel transparent black.
    Texture(int width, int height, TextureFormat format = TextureFormat::RGBA8);
    /// A texture holding the image (RGBA or one channel).
    explicit Texture(Image image);
    virtual ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    /// Loads a PNG or JPEG resource by path without extension ("Textures/Skins/Grass"); null and one
    /// log line when missing or broken. Loaded textures are cached by path.
    static std::shared_ptr<Texture> Load(const std::string& resourcePath);
    /// Decodes a PNG or JPEG in memory (web images); null and one log line when broken.
    static std::shared_ptr<Texture> FromEncoded(const std::vector<std::uint8_t>& bytes, const std::string& source);
    /// A 1 × 1 white texture shared by everything that samples "no texture".
    static const std::shared_ptr<Texture>& White();
    /// Forgets the textures cached by Load.
    static void ClearCache();

    int GetWidth() const { return image.width; }
    int GetHeight() const { return image.height; }
    TextureFormat GetFormat() const { return format; }
    const std::string& GetName() const { return name; }
    void SetName(std::string textureName) { name = std::move(textureName); }

    TextureWrap GetWrap() const { return wrap; }
    void SetWrap(TextureWrap mode);
    TextureFilter GetFilter() const { return filter; }
    void SetFilter(TextureFilter mode);

    /// Pixel access; call Apply() after edits so the GPU copy is refreshed.
    glm::vec4 GetPixel(int x, int y) const { return image.GetPixel(x, y); }
    void SetPixel(int x, int y, const glm::vec4& color) { image.SetPixel(x, y, color); }
    /// Colour sampled at uv with this texture's wrap mode (nearest texel): the CPU twin of the shaders' lookup.
    glm::vec4 Sample(const glm::vec2& uv) const;
    const Image& GetImage() const { return image; }
    /// Direct access to the bytes for bulk writes (glyph atlases); call Apply() afterwards.
    Image& EditImage() { return image; }
    /// Replaces the whole picture (the size may change); applies at once.
    void SetImage(Image newImage);
    /// Marks the pixels changed so the next draw uploads them.
    void Apply() { ++version; }

    /// Encodes the pixels (PNG or JPEG).
    std::vector<std::uint8_t> EncodeToPng() const { return image.Encode(ImageFormat::Png); }
    std::vector<std::uint8_t> EncodeToJpg(int quality = 90) const { return image.Encode(ImageFormat::Jpeg, quality); }

    /// True for render targets, whose pixels live on the GPU (see RenderTexture).
    virtual bool IsRenderTarget() const { return false; }
    /// Grows with every change of pixels or sampling settings.
    std::uint64_t GetVersion() const { return version; }

    /// The GPU copy, owned by the renderer; opaque outside engine/render.
    struct GpuSlot
    {
        unsigned id = 0;
        std::uint64_t uploadedVersion = 0;
        std::uint64_t contextGeneration = 0;
    };
    GpuSlot& GetGpuSlot() const { return gpu; }

protected:
    Image image;
    TextureFormat format = TextureFormat::RGBA8;
    TextureWrap wrap = TextureWrap::Clamp;
    TextureFilter filter = TextureFilter::Bilinear;
    std::string name;
    std::uint64_t version = 1;
    mutable GpuSlot gpu;
};

} // namespace engine

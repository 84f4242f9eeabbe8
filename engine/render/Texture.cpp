/*
 * Keeps pictures as CPU pixels and counts their changes in version, so the GPU copy can be
 * refreshed later. Load shares textures through a cache keyed by resource path, while FromEncoded
 * makes a new one on each call. No GL call is made here: the destructor hands the GPU id to
 * GpuTrash.
 */
#include "engine/render/Texture.h"

#include <cassert>
#include <cmath>
#include <unordered_map>

#include "base/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/ServiceSlot.h"
#include "engine/render/GpuTrash.h"

namespace engine
{
namespace
{
ServiceSlot<std::unordered_map<std::string, std::shared_ptr<Texture>>> cacheSlot;

std::unordered_map<std::string, std::shared_ptr<Texture>>& Cache() { return cacheSlot.Get(); }

int WrapIndex(int index, int size, TextureWrap wrap)
{
    if (wrap == TextureWrap::Clamp)
        return index < 0 ? 0 : (index >= size ? size - 1 : index);
    // The remainder keeps the sign of index in C++, so negatives are shifted up: with size 4,
    // index -1 gives -1 and then 3, while Clamp would give 0.
    const int m = index % size;
    return m < 0 ? m + size : m;
}
} // namespace

Texture::Texture(int width, int height, TextureFormat textureFormat)
    : image(Image::Blank(width, height, textureFormat == TextureFormat::R8 ? 1 : 4)), format(textureFormat)
{
    assert(width > 0 && height > 0);
}

Texture::Texture(Image source) : image(std::move(source))
{
    assert(!image.IsEmpty() && (image.channels == 1 || image.channels == 4));
    format = image.channels == 1 ? TextureFormat::R8 : TextureFormat::RGBA8;
}

// The generation goes along because a GL id means something only in the context that made it.
Texture::~Texture() { GpuTrash::ReleaseTexture(gpu.id, gpu.contextGeneration); }

std::shared_ptr<Texture> Texture::Load(const std::string& resourcePath)
{
    if (const auto it = Cache().find(resourcePath); it != Cache().end())
        return it->second;
    const std::optional<std::string> file = Resources::FindFile(resourcePath, {".png", ".jpg", ".jpeg"});
    if (!file)
    {
        base::Log::Error("Texture.Load: no picture \"" + resourcePath + "\" (.png or .jpg)");
        return nullptr;
    }
    std::optional<Image> image = Image::ReadFile(*file);
    if (!image)
        return nullptr;
    auto texture = std::make_shared<Texture>(std::move(*image));
    texture->SetName(resourcePath);
    // Only successes are stored, so a path that failed is looked up again on the next call.
    Cache()[resourcePath] = texture;
    return texture;
}

std::shared_ptr<Texture> Texture::FromEncoded(const std::vector<std::uint8_t>& bytes, const std::string& source)
{
    std::optional<Image> image = Image::Decode(bytes.data(), bytes.size(), source);
    if (!image)
        return nullptr;
    auto texture = std::make_shared<Texture>(std::move(*image));
    texture->SetName(source);
    return texture;
}

const std::shared_ptr<Texture>& Texture::White()
{
    static const std::shared_ptr<Texture> white = [] {
        auto texture = std::make_shared<Texture>(1, 1);
        // No Apply is needed: version starts at 1 and uploadedVersion at 0, so the two already
        // differ.
        texture->SetPixel(0, 0, glm::vec4(1.0f));
        texture->SetName("White");
        return texture;
    }();
    return white;
}

void Texture::ClearCache() { cacheSlot.Shutdown(); }

void Texture::SetWrap(TextureWrap mode)
{
    wrap = mode;
    ++version;
}

void Texture::SetFilter(TextureFilter mode)
{
    filter = mode;
    ++version;
}

glm::vec4 Texture::Sample(const glm::vec2& uv) const
{
    // Floor comes before the cast because a cast rounds toward zero: at width 4, uv.x -0.1 gives
    // -0.4 and must land on -1, not 0. At uv.x 1.0 the index is 4, which becomes 3 with Clamp and
    // 0 with Repeat.
    const int x = WrapIndex(static_cast<int>(std::floor(uv.x * static_cast<float>(image.width))), image.width, wrap);
    const int y = WrapIndex(static_cast<int>(std::floor(uv.y * static_cast<float>(image.height))), image.height, wrap);
    return image.GetPixel(x, y);
}

void Texture::SetImage(Image newImage)
{
    assert(!newImage.IsEmpty() && (newImage.channels == 1 || newImage.channels == 4));
    image = std::move(newImage);
    format = image.channels == 1 ? TextureFormat::R8 : TextureFormat::RGBA8;
    ++version;
}

} // namespace engine

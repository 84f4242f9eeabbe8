/*
 * Resolves sprite references and converts a sprite's texel region to texture coordinates. A
 * reference without '#' gives a new sprite over a whole texture, while one with '#' gives the
 * atlas's own shared sprite, so renaming that one changes what the atlas finds.
 */
#include "engine/ui/Sprite.h"

#include <cassert>

#include "base/Log.h"
#include "engine/render/Texture.h"
#include "engine/ui/SpriteAtlas.h"

namespace engine
{

Sprite::Sprite(std::shared_ptr<Texture> source, const glm::vec4& region, std::string spriteName,
               const glm::vec2& spritePivot, const glm::vec4& spriteBorder)
    : texture(std::move(source)), rect(region), name(std::move(spriteName)), pivot(spritePivot),
      border(spriteBorder)
{
    assert(texture);
    assert(rect.z >= 0.0f && rect.w >= 0.0f);
}

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<Texture> texture)
{
    if (!texture)
        return nullptr;
    const glm::vec4 whole(0.0f, 0.0f, static_cast<float>(texture->GetWidth()),
                          static_cast<float>(texture->GetHeight()));
    // Taken while the pointer is still held, since the next call moves it away.
    std::string name = texture->GetName();
    return std::make_shared<Sprite>(std::move(texture), whole, std::move(name));
}

std::shared_ptr<Sprite> Sprite::Load(const std::string& reference)
{
    // The first '#' splits the reference; later ones stay in the sprite's name.
    const std::size_t hash = reference.find('#');
    if (hash == std::string::npos)
        return FromTexture(Texture::Load(reference));
    const std::shared_ptr<SpriteAtlas> atlas = SpriteAtlas::Load(reference.substr(0, hash));
    if (!atlas)
        return nullptr;
    std::shared_ptr<Sprite> sprite = atlas->Find(reference.substr(hash + 1));
    if (!sprite)
        base::Log::Error("Sprite.Load: the atlas \"" + reference.substr(0, hash) + "\" has no sprite \"" +
                   reference.substr(hash + 1) + "\"");
    return sprite;
}

glm::vec4 Sprite::GetUvRect() const
{
    const glm::vec2 size(static_cast<float>(texture->GetWidth()), static_cast<float>(texture->GetHeight()));
    // In a 256 by 128 texture, the region (64, 32, 64, 32) gives (0.25, 0.25, 0.5, 0.5).
    return {rect.x / size.x, rect.y / size.y, (rect.x + rect.z) / size.x, (rect.y + rect.w) / size.y};
}

} // namespace engine

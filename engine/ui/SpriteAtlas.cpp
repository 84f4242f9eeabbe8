/*
 * Builds atlases from JSON descriptions and keeps the loaded ones by path. Load looks in the
 * cache, then reads the description, loads the texture it names and hands both to FromJson, which
 * checks each entry and creates the sprites. FromJson itself neither logs nor caches: it returns
 * the problem as a failure, and Load turns that into a log line and null.
 */
#include "engine/ui/SpriteAtlas.h"

#include <unordered_map>

#include "base/FieldReader.h"
#include "base/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/ServiceSlot.h"
#include "engine/render/Texture.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiFields.h"

namespace engine
{
namespace
{
ServiceSlot<std::unordered_map<std::string, std::shared_ptr<SpriteAtlas>>> cacheSlot;

std::unordered_map<std::string, std::shared_ptr<SpriteAtlas>>& Cache() { return cacheSlot.Get(); }
} // namespace

std::shared_ptr<SpriteAtlas> SpriteAtlas::Load(const std::string& path)
{
    // Only successes are stored, so a path that failed is tried, and logged, again on the next
    // call.
    if (const auto it = Cache().find(path); it != Cache().end())
        return it->second;
    const std::optional<nlohmann::ordered_json> description = Resources::LoadJson(path);
    if (!description)
    {
        base::Log::Error("SpriteAtlas.Load: no atlas \"" + path + "\"");
        return nullptr;
    }
    const std::string texturePath = base::FieldReader(*description, path).Member("texture").AsText();
    // An empty path skips the load and ends in the same error as a texture that cannot be loaded.
    std::shared_ptr<Texture> texture = texturePath.empty() ? nullptr : Texture::Load(texturePath);
    if (!texture)
    {
        base::Log::Error("SpriteAtlas.Load: \"" + path + "\" names no loadable \"texture\"");
        return nullptr;
    }
    base::Result<std::shared_ptr<SpriteAtlas>> atlas = FromJson(*description, std::move(texture), path);
    if (!atlas)
    {
        base::Log::Error("SpriteAtlas.Load: " + atlas.error);
        return nullptr;
    }
    // Copied into the cache before the return moves the pointer out of the result; the other order
    // would cache null.
    Cache()[path] = *atlas.value;
    return std::move(*atlas.value);
}

base::Result<std::shared_ptr<SpriteAtlas>> SpriteAtlas::FromJson(const nlohmann::ordered_json& description,
                                                                 std::shared_ptr<Texture> texture,
                                                                 const std::string& label)
{
    using Built = base::Result<std::shared_ptr<SpriteAtlas>>;
    base::FieldReader fields(description, label);
    if (!texture || !fields.IsObject())
    {
        return Built::Failure(label + ": expected an object and a texture");
    }
    auto atlas = std::make_shared<SpriteAtlas>();
    atlas->path = label;
    const float height = static_cast<float>(texture->GetHeight());
    const std::size_t count = fields.ArraySize("sprites", true);
    for (std::size_t i = 0; i < count && fields.Ok(); ++i)
    {
        base::FieldReader entry = fields.Child("sprites").Element(i);
        const std::string name = entry.RequiredString("name");
        const glm::vec4 rect = UiFields::Vec4(entry, "rect", glm::vec4(0.0f));
        if (!entry.Has("rect"))
            entry.Fail("rect", "required");
        // Checked in the authored top-left coordinates, before the flip. Touching the edge is
        // allowed: x 192 with width 64 fits a texture 256 wide, but an empty rectangle is refused.
        if (rect.x < 0.0f || rect.y < 0.0f || rect.z <= 0.0f || rect.w <= 0.0f ||
            rect.x + rect.z > static_cast<float>(texture->GetWidth()) || rect.y + rect.w > height)
            entry.Fail("rect", "must lie inside the texture");
        const glm::vec2 pivot = entry.Vec2("pivot", glm::vec2(0.5f));
        const glm::vec4 border = UiFields::Vec4(entry, "border", glm::vec4(0.0f));
        // Stops before a sprite is made from a bad entry.
        if (!entry.Ok())
            break;
        // Authored from the top left; textures count rows from the bottom.
        const glm::vec4 region(rect.x, height - rect.y - rect.w, rect.z, rect.w);
        // For a texture 256 high, a cell 64 high authored at y 0 arrives here with y 192. The
        // texture pointer is copied, not moved, as every sprite shares it.
        atlas->sprites.push_back(std::make_shared<Sprite>(texture, region, name, pivot, border));
    }
    if (!fields.Ok())
    {
        return Built::Failure(fields.Error());
    }
    return Built::Success(std::move(atlas));
}

// Atlases and sprites still held elsewhere stay alive through their shared pointers.
void SpriteAtlas::ClearCache() { cacheSlot.Shutdown(); }

std::shared_ptr<Sprite> SpriteAtlas::Find(const std::string& name) const
{
    // The first match in file order wins; FromJson accepts duplicate names, so a later sprite of
    // the same name is reachable only through GetSprites.
    for (const auto& sprite : sprites)
        if (sprite->GetName() == name)
            return sprite;
    return nullptr;
}

} // namespace engine

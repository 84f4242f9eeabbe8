#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/core/pool/AtlasSprite.h"

namespace KorvelFramework
{

/// A packed set of sprites loaded from a resource description:
///
///     {"texture": "Textures/UI/common", "sprites": [{"name": "coin", "rect": [0, 0, 64, 64]}]}
///
/// The texture path is kept as data; drawing code turns it into a texture when it needs one.
class SpriteAtlas
{
public:
    /// Reads the atlas resource at `path`; null (and one logged line) when it is missing or malformed.
    static std::shared_ptr<SpriteAtlas> Load(const std::string& path);
    /// Builds an atlas from its description; null with `error` set when malformed.
    static std::shared_ptr<SpriteAtlas> FromJson(const nlohmann::ordered_json& description, std::string& error);

    /// The atlas's sprites, in the order the description lists them.
    std::vector<std::shared_ptr<AtlasSprite>>& GetSprites() { return sprites; }
    const std::vector<std::shared_ptr<AtlasSprite>>& GetSprites() const { return sprites; }

private:
    std::vector<std::shared_ptr<AtlasSprite>> sprites;
};

} // namespace KorvelFramework

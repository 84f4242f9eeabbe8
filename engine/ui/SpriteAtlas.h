#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/Result.h"

namespace engine
{

class Sprite;
class Texture;

/// Several sprites cut from one texture, described by a JSON resource:
///
///     {"texture": "UI/Atlases/StoreSheet",
///      "sprites": [{"name": "Coin", "rect": [0, 0, 64, 64], "pivot": [0.5, 0.5], "border": [8, 8, 8, 8]}]}
///
/// "rect" is x, y, width, height in pixels measured from the picture's top left, as image editors
/// show it; "border" (left, bottom, right, top) and "pivot" are optional.
class SpriteAtlas
{
public:
    /// Loads an atlas resource by path; cached. Null and one log line when missing or malformed.
    static std::shared_ptr<SpriteAtlas> Load(const std::string& path);
    /// Builds an atlas from its description and texture; a failure with the problem when malformed.
    static base::Result<std::shared_ptr<SpriteAtlas>> FromJson(const nlohmann::ordered_json& description,
                                                               std::shared_ptr<Texture> texture,
                                                               const std::string& label);
    /// Forgets the atlases cached by Load.
    static void ClearCache();

    const std::string& GetPath() const { return path; }
    const std::vector<std::shared_ptr<Sprite>>& GetSprites() const { return sprites; }
    /// The sprite of the name, or null.
    std::shared_ptr<Sprite> Find(const std::string& name) const;

private:
    std::string path;
    std::vector<std::shared_ptr<Sprite>> sprites;
};

} // namespace engine

/*
 * Turns a JSON description into an atlas of named sprite rectangles that share one texture path.
 * Load fetches the JSON and passes it to FromJson, which checks the shape of each part before
 * reading it and stops at the first bad entry, so callers get a whole atlas or null. FromJson
 * reports through its error string and leaves the logging to Load.
 */
#include "framework/core/pool/SpriteAtlas.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace KorvelFramework
{

std::shared_ptr<SpriteAtlas> SpriteAtlas::FromJson(const nlohmann::ordered_json& description, std::string& error)
{
    // The order of the tests matters: operator[] on a const JSON object requires the key to exist,
    // so contains has to come first.
    if (!description.is_object() || !description.contains("sprites") || !description["sprites"].is_array())
    {
        error = "an atlas needs a \"sprites\" list";
        return nullptr;
    }
    // A missing or non-string texture is not an error; the sprites then carry an empty path.
    const std::string texture =
        description.contains("texture") && description["texture"].is_string() ? description["texture"].get<std::string>() : "";
    auto atlas = std::make_shared<SpriteAtlas>();
    for (const auto& entry : description["sprites"])
    {
        if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string())
        {
            error = "every sprite needs a \"name\"";
            return nullptr;
        }
        auto sprite = std::make_shared<AtlasSprite>();
        sprite->name = entry["name"].get<std::string>();
        sprite->texture = texture;
        // The rectangle is optional. Without one the sprite keeps the position and size that
        // AtlasSprite starts with.
        if (entry.contains("rect"))
        {
            const auto& rect = entry["rect"];
            // Exactly four numbers are required, read as x, y, width and height: [0, 0, 64, 64]
            // gives a 64 by 64 sprite at the origin.
            if (!rect.is_array() || rect.size() != 4 || !rect[0].is_number() || !rect[1].is_number() ||
                !rect[2].is_number() || !rect[3].is_number())
            {
                error = "sprite \"" + sprite->name + "\" has a bad \"rect\"";
                return nullptr;
            }
            sprite->x = rect[0].get<float>();
            sprite->y = rect[1].get<float>();
            sprite->width = rect[2].get<float>();
            sprite->height = rect[3].get<float>();
        }
        atlas->sprites.push_back(std::move(sprite));
    }
    return atlas;
}

std::shared_ptr<SpriteAtlas> SpriteAtlas::Load(const std::string& path)
{
    const std::optional<nlohmann::ordered_json> description = engine::Resources::LoadJson(path);
    if (!description)
        return nullptr; // the resource store has logged why
    std::string error;
    std::shared_ptr<SpriteAtlas> atlas = FromJson(*description, error);
    if (!atlas)
        engine::Log::Error("SpriteAtlas " + path + ": " + error);
    return atlas;
}

} // namespace KorvelFramework

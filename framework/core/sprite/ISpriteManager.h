#pragma once

#include <memory>
#include <string>

#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteAtlas.h"

namespace KorvelFramework
{

/// The sprite service as the registry hands it out: atlases by resource path, sprites by name.
class ISpriteManager
{
public:
    virtual ~ISpriteManager() = default;

    /// The atlas at `path`, loaded and indexed on first use; null when missing or refused.
    virtual std::shared_ptr<engine::SpriteAtlas> LoadResourceAtlas(const std::string& path) = 0;
    /// Loads and indexes the atlas at `path` unless it is loaded already; warns when it is missing.
    virtual void LoadAssecBundleAtlas(const std::string& path) = 0;
    /// The sprite of that name from any loaded atlas, or null.
    virtual std::shared_ptr<engine::Sprite> GetSprite(const std::string& name) = 0;
    /// Forgets one atlas and its sprites.
    virtual void Unload(const std::string& path) = 0;
    /// Forgets every atlas and sprite.
    virtual void UnloadAll() = 0;
    virtual int GetAtlasCount() const = 0;
    virtual int GetSpriteCount() const = 0;
    /// Logs the loaded atlas paths.
    virtual void LogAtlas() const = 0;
    /// Logs the indexed sprite names.
    virtual void LogSprite() const = 0;
};

} // namespace KorvelFramework

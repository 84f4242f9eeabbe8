#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "framework/core/sprite/ISpriteManager.h"

namespace KorvelFramework
{

/// Loads sprite atlases from the packaged resources and indexes every sprite in them by name, so UI
/// code asks for "coin" without knowing which atlas holds it. Names are unique across loaded atlases:
/// an atlas that would repeat a name (with itself or with one already loaded) is refused whole.
class SpriteManager : public ISpriteManager
{
public:
    using AtlasLoader = std::function<std::shared_ptr<engine::SpriteAtlas>(const std::string& path)>;

    /// The process-wide manager.
    static SpriteManager& Instance();
    /// Destroys the service; the next Instance() creates it afresh (GI::Shutdown calls this).
    static void Shutdown();

    /// See ISpriteManager::LoadResourceAtlas.
    std::shared_ptr<engine::SpriteAtlas> LoadResourceAtlas(const std::string& path) override;
    /// See ISpriteManager::LoadAssecBundleAtlas.
    void LoadAssecBundleAtlas(const std::string& path) override;
    /// See ISpriteManager::GetSprite.
    std::shared_ptr<engine::Sprite> GetSprite(const std::string& name) override;
    /// See ISpriteManager::Unload.
    void Unload(const std::string& path) override;
    /// See ISpriteManager::UnloadAll.
    void UnloadAll() override;
    int GetAtlasCount() const override { return static_cast<int>(atlasDic.size()); }
    int GetSpriteCount() const override { return static_cast<int>(spriteDic.size()); }
    /// See ISpriteManager::LogAtlas.
    void LogAtlas() const override;
    /// See ISpriteManager::LogSprite.
    void LogSprite() const override;

    /// Replaces how atlases are read (engine::SpriteAtlas::Load by default); an empty loader restores it.
    void SetLoader(AtlasLoader loader);

    SpriteManager(const SpriteManager&) = delete;
    SpriteManager& operator=(const SpriteManager&) = delete;

private:
    static inline std::unique_ptr<SpriteManager> instance;
    SpriteManager();
    /// Cleans the sprites' names and adds them to the index; false (nothing added) on a name clash.
    bool Index(const engine::SpriteAtlas& atlas);

    std::map<std::string, std::shared_ptr<engine::SpriteAtlas>> atlasDic;
    std::map<std::string, std::shared_ptr<engine::Sprite>> spriteDic;
    AtlasLoader loader;
};

} // namespace KorvelFramework

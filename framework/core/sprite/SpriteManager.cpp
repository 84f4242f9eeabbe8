/*
 * Keeps loaded atlases by path and their sprites by name, in two maps that must change together. A
 * load tries atlasDic first, then the loader, then Index, and an atlas enters atlasDic only once
 * Index has accepted it. That lets Unload drop an atlas's sprites by name without touching those
 * of another. Nothing here locks, so calls must not overlap across threads.
 */
#include "framework/core/sprite/SpriteManager.h"

#include <set>

#include "base/Log.h"
#include "framework/core/utility/Debug.h"

namespace KorvelFramework
{
namespace
{
std::string WithoutCloneMarks(std::string name)
{
    constexpr std::string_view MARK = "(Clone)";
    // Searching again from the same position catches a mark that slid into the gap:
    // "coin(Clone)(Clone)" ends as "coin".
    for (std::size_t at = name.find(MARK); at != std::string::npos; at = name.find(MARK, at))
        name.erase(at, MARK.size());
    return name;
}
} // namespace

SpriteManager& SpriteManager::Instance()
{
    // The constructor is private, so std::make_unique could not call it. A reference kept from
    // before Shutdown dangles, because that call destroys the object.
    if (!instance)
        instance.reset(new SpriteManager());
    return *instance;
}

void SpriteManager::Shutdown() { instance.reset(); }

SpriteManager::SpriteManager()
{
    SetLoader({});
    Utility::Debug::LogFM("SpriteManager init");
}

void SpriteManager::SetLoader(AtlasLoader newLoader)
{
    loader = newLoader ? std::move(newLoader) : AtlasLoader(&engine::SpriteAtlas::Load);
}

bool SpriteManager::Index(const engine::SpriteAtlas& atlas)
{
    // Check every name before adding any, so a refused atlas leaves the index as it was.
    std::set<std::string> names;
    for (const auto& sprite : atlas.GetSprites())
    {
        // The cleaned name is written back to the sprite because Unload later erases by that name.
        // An atlas holding both "coin" and "coin(Clone)" is refused, since both become "coin".
        sprite->SetName(WithoutCloneMarks(sprite->GetName()));
        if (spriteDic.count(sprite->GetName()) || !names.insert(sprite->GetName()).second)
        {
            base::Log::Error("same sprite name " + sprite->GetName());
            return false;
        }
    }
    for (const auto& sprite : atlas.GetSprites())
        spriteDic.emplace(sprite->GetName(), sprite);
    return true;
}

std::shared_ptr<engine::SpriteAtlas> SpriteManager::LoadResourceAtlas(const std::string& path)
{
    if (const auto it = atlasDic.find(path); it != atlasDic.end())
        return it->second;
    std::shared_ptr<engine::SpriteAtlas> atlas = loader(path);
    if (!atlas)
    {
        base::Log::Warning("this atlas not exit:" + path);
        return nullptr;
    }
    // A refused atlas is not remembered, so the next request for this path runs the loader again.
    if (!Index(*atlas))
        return nullptr;
    atlasDic.emplace(path, atlas);
    return atlas;
}

void SpriteManager::LoadAssecBundleAtlas(const std::string& path)
{
    if (atlasDic.count(path))
        return;
    std::shared_ptr<engine::SpriteAtlas> atlas = loader(path);
    if (!atlas)
    {
        base::Log::Warning("this atlas not exit:" + path);
        return;
    }
    if (Index(*atlas))
        atlasDic.emplace(path, atlas);
}

std::shared_ptr<engine::Sprite> SpriteManager::GetSprite(const std::string& name)
{
    const auto it = spriteDic.find(name);
    // Using find keeps a miss from adding a null entry that GetSpriteCount would count.
    return it == spriteDic.end() ? nullptr : it->second;
}

void SpriteManager::Unload(const std::string& path)
{
    const auto it = atlasDic.find(path);
    if (it == atlasDic.end())
        return;
    // Sprites go first because their list is read through the atlas entry erased below.
    for (const auto& sprite : it->second->GetSprites())
        spriteDic.erase(sprite->GetName());
    atlasDic.erase(it);
}

void SpriteManager::UnloadAll()
{
    atlasDic.clear();
    spriteDic.clear();
}

void SpriteManager::LogAtlas() const
{
    Utility::Debug::LogFM("Start+++++AtlasUseInfo+++++");
    if (atlasDic.empty())
        Utility::Debug::LogFM("Not use any atlas");
    for (const auto& [path, atlas] : atlasDic)
        Utility::Debug::LogFM(path);
    Utility::Debug::LogFM("End+++++AtlasUseInfo+++++");
}

void SpriteManager::LogSprite() const
{
    Utility::Debug::LogFM("Start+++++SpriteUseInfo+++++");
    if (spriteDic.empty())
        Utility::Debug::LogFM("Not use any atlas");
    for (const auto& [name, sprite] : spriteDic)
        Utility::Debug::LogFM(name);
    Utility::Debug::LogFM("End+++++SpriteUseInfo+++++");
}

} // namespace KorvelFramework

#include "game/flow/GameScene.h"

#include "base/Log.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"

namespace game
{

void GameScene::Register(engine::World& world)
{
    world.RegisterScene(MAIN, [](engine::World&) { Build(MAIN); });
    world.RegisterScene(PLAYGROUND, [](engine::World&) { Build(PLAYGROUND); });
}

bool GameScene::Build(const std::string& name)
{
    const std::string path = "Scenes/" + name;
    const std::optional<nlohmann::ordered_json> scene = engine::Resources::LoadJson(path);
    if (!scene || !scene->is_object() || !scene->contains("roots") || !(*scene)["roots"].is_array())
    {
        base::Log::Error("GameScene.Build: " + path + " is missing or has no \"roots\" list");
        return false;
    }
    bool complete = true;
    for (const auto& root : (*scene)["roots"])
    {
        if (!root.is_string())
        {
            base::Log::Error("GameScene.Build: " + path + ": every root must be a template path");
            complete = false;
            continue;
        }
        const std::shared_ptr<const engine::ObjectTemplate> prefab = engine::Resources::LoadTemplate(root.get<std::string>());
        if (!prefab)
        {
            complete = false;
            continue;
        }
        prefab->Instantiate(nullptr);
    }
    return complete;
}

} // namespace game

/*
 * Builds a scene from its JSON resource by instantiating the listed root templates in list order.
 * Registration hands the world one builder per scene, which calls the same build function and
 * drops its result, so failures show up there in the log alone.
 */
#include "game/flow/GameScene.h"

#include "base/FieldReader.h"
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
    // A resource that did not load gives a reader made from the path alone, so the array test
    // below catches both a missing file and a bad list.
    const base::FieldReader roots =
        scene ? base::FieldReader(*scene, path).Member("roots") : base::FieldReader(path).Member("roots");
    if (!roots.IsArray())
    {
        base::Log::Error("GameScene.Build: " + path + " is missing or has no \"roots\" list");
        return false;
    }
    bool complete = true;
    for (std::size_t i = 0; i < roots.Size(); ++i)
    {
        const base::FieldReader root = roots.Item(i);
        if (!root.IsText())
        {
            base::Log::Error("GameScene.Build: " + path + ": every root must be a template path");
            complete = false;
            // A bad root is skipped and the later ones are still made; the result is then false.
            continue;
        }
        const std::shared_ptr<const engine::ObjectTemplate> prefab = engine::Resources::LoadTemplate(root.AsText());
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

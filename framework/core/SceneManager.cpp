/*
 * Passes scene loads on to the current world, with Begin as the shared gate for both load methods.
 * LoadSceneAsync then listens to the world's sceneLoaded event, and its handler fills in the
 * operation the caller holds and removes itself.
 */
#include "framework/core/SceneManager.h"

#include "engine/core/World.h"
#include "framework/core/utility/Debug.h"

namespace KorvelFramework
{

SceneManager& SceneManager::Instance()
{
    if (!instance)
        instance.reset(new SceneManager());
    return *instance;
}

void SceneManager::Shutdown() { instance.reset(); }

bool SceneManager::Begin(const std::string& name, LoadSceneMode model)
{
    engine::World* world = engine::World::Current();
    if (!world)
    {
        Utility::Debug::LogFM("SceneManager.LoadScene.fail no world for " + name);
        return false;
    }
    if (model == LoadSceneMode::Additive)
    {
        // The host world holds one scene at a time; adding would mean replacing, which the caller did not ask.
        Utility::Debug::LogFM("SceneManager.LoadScene.fail additive loading is not supported: " + name);
        return false;
    }
    world->LoadScene(name);
    return true;
}

void SceneManager::LoadScene(const std::string& name, LoadSceneMode model) { Begin(name, model); }

std::shared_ptr<const SceneLoadOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode model)
{
    auto operation = std::make_shared<SceneLoadOperation>();
    operation->sceneName = name;
    // A refused load returns an operation that stays at progress 0 and not done.
    if (!Begin(name, model))
        return operation;
    engine::World* world = engine::World::Current();
    // The handler needs the id that Subscribe returns only after the handler is built, so both
    // share it through a pointer; a plain copy would keep the 0.
    auto id = std::make_shared<engine::Event<const std::string&>::Id>(0);
    *id = world->sceneLoaded.Subscribe([operation, world, id](const std::string& loaded) {
        // Loads of other scenes leave the handler waiting.
        if (loaded != operation->sceneName)
            return;
        operation->progress = 1.0f;
        operation->isDone = true;
        world->sceneLoaded.Unsubscribe(*id);
    });
    return operation;
}

std::string SceneManager::GetCurSceneName() const
{
    const engine::World* world = engine::World::Current();
    return world ? world->GetSceneName() : std::string();
}

} // namespace KorvelFramework

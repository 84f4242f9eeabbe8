#pragma once

#include <memory>
#include <string>

namespace KorvelFramework
{

/// How a scene load treats the scenes already open.
enum class LoadSceneMode
{
    Single = 0,   ///< replace the current scene (objects kept across scenes stay)
    Additive = 1, ///< add to the current scene
};

/// Progress of a scene load started with LoadSceneAsync.
struct SceneLoadOperation
{
    std::string sceneName;
    float progress = 0.0f;
    bool isDone = false;
};

/// A stateless wrapper over the host's scene loading, so framework and SDK code never name the engine's
/// world directly.
class SceneManager
{
public:
    /// The process-wide wrapper.
    static SceneManager& Instance();
    /// Destroys the service; the next Instance() creates it afresh (GI::Shutdown calls this).
    static void Shutdown();

    /// Loads the named scene; the world switches at the end of the current frame.
    void LoadScene(const std::string& name, LoadSceneMode model = LoadSceneMode::Single);
    /// Starts loading the named scene and returns its progress, which completes once the scene is built.
    std::shared_ptr<const SceneLoadOperation> LoadSceneAsync(const std::string& name,
                                                             LoadSceneMode model = LoadSceneMode::Single);
    /// The name of the active scene (empty without a world).
    std::string GetCurSceneName() const;

    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

private:
    static inline std::unique_ptr<SceneManager> instance;
    SceneManager() = default;
    /// False (and logged) when the load cannot start.
    bool Begin(const std::string& name, LoadSceneMode model);
};

} // namespace KorvelFramework

#pragma once

namespace engine
{
class Camera;
}

namespace KorvelFramework
{

class AlertManager;
class AssetsManager;
class AudioManager;
class ConfigReader;
class DialogManager;
class LanguageManager;
class HttpManager;
class IObjectPoolManager;
class ISpriteManager;
class RoutineManager;
class SceneManager;
class TimerManager;

/// The framework's registry: accessors for its process-wide services. The first use of any accessor
/// (or Init) starts the framework: it logs the version, creates the services in a fixed order (so their
/// constructors log in that order) and logs the completion, once per process.
class GI
{
public:
    /// Starts the framework if it has not started yet, and makes the "AudioManager" object when no live
    /// one exists (in the current world); GameLoader calls this at its creation.
    static void Init();
    /// True once start-up has run.
    static bool IsStarted();
    /// Ends the framework's session: destroys every service in the reverse of its start-up order, clears
    /// the host events, returns FrameworkConfig to its defaults and the registry to its first-use state,
    /// so the next use starts the framework again (and logs its start-up again). The session owner and tests call it at their end.
    static void Shutdown();

    /// Runs routines that resume on later frames.
    static RoutineManager& GRoutine();
    /// Repeating frame-driven timers.
    static TimerManager& Timer();
    /// Scene loading by name.
    static KorvelFramework::SceneManager& SceneManager();
    /// The HTTP client.
    static HttpManager& Http();
    /// Music and effects; null until Init has made the "AudioManager" object, and after it went.
    static AudioManager* Audio();
    /// The same object as Audio().
    static AudioManager* AudioMgr();
    /// Web files and streaming assets.
    static AssetsManager& Assets();
    /// The framework's UI camera (made on first use); null without a world.
    static engine::Camera* Camera();
    /// Toasts, message boxes and the loading overlay.
    static AlertManager& Alert();
    /// The same object as Alert().
    static AlertManager& AlertMgr();
    /// Dialogs and their queue.
    static DialogManager& DialogMgr();
    /// Texts and pictures in the player's language.
    static LanguageManager& Language();
    /// Named object pools.
    static IObjectPoolManager& PoolMgr();
    /// Sprite atlases and sprites by name.
    static ISpriteManager& Sprite();
    /// The config-table reader.
    static ConfigReader& Config();

private:
    static void EnsureStarted();
};

} // namespace KorvelFramework

#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace KorvelFramework
{

/// The bootstrap component: starts the framework at its creation, persists across scene loads and
/// relays the host's frame, physics-step, late-frame, pause and quit callbacks to FrameworkEvent.
/// Start-up is once per process, and only one loader relays at a time, so a stray second loader
/// neither makes a second set of services nor doubles the frame events.
class GameLoader : public engine::Component
{
public:
    GameLoader() = default;

    /// True once any loader has started the framework in this process.
    static bool IsInit() { return _isInit; }
    /// True when this loader is the one relaying the host's callbacks.
    bool IsRelaying() const;
    /// Back to the first-use state: no loader has started the framework, none relays (GI::Shutdown).
    static void Shutdown();

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnFixedUpdate() override;
    void OnLateUpdate() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    /// Takes over relaying when no live loader does.
    bool ClaimRelay();

    static inline bool _isInit = false;
    static inline engine::Ref<GameLoader> relay;
};

} // namespace KorvelFramework

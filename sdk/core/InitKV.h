#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace KorvelSDK
{

/// Configures and starts the SDK when its scene object is created (it belongs on the game's first
/// scene, beside the game controller). When the start-up chain completes it switches vibration on,
/// unless the player switched it off before.
class InitKV : public engine::Component
{
public:
    /// Sets the game name, the Kuaishou game version and the interstitial switch, then KV::Init().
    void Init();

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void OnInitComplete();

    engine::Subscription initComplete;
};

} // namespace KorvelSDK

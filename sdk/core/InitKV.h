#pragma once

#include "engine/core/Component.h"

namespace KorvelSDK
{

/// Starts the SDK when its scene object is created (it belongs on the game's first scene) and keeps
/// handing the SDK's answers over each frame. Its object survives scene changes.
class InitKV : public engine::Component
{
protected:
    void OnCreate() override;
    void OnUpdate() override;
};

} // namespace KorvelSDK

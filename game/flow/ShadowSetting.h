#pragma once

#include <optional>

#include "engine/core/Event.h"
#include "engine/render/Light.h"

namespace game
{

/// Keeps the engine's shadow mode on the player's Shadows setting: the sun's shadow map when on, the
/// cheap blob shadows when off (the switch for low-end devices). A run may fix the mode instead (the
/// command line's --shadows), which the setting then leaves alone. Owned by the game session.
class ShadowSetting
{
public:
    /// Applies the mode now and again on every change of the setting; forced: the run's fixed mode.
    void Start(std::optional<engine::ShadowMode> forced);
    /// Stops following the setting (the engine keeps the mode last applied).
    void Stop();

    /// The mode the setting's value stands for.
    static engine::ShadowMode ModeFor(bool shadowsOn);

private:
    void Apply() const;

    std::optional<engine::ShadowMode> forced;
    engine::Subscription settingChanged;
};

} // namespace game

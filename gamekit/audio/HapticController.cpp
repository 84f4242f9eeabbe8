#include "gamekit/audio/HapticController.h"

#include "engine/core/Device.h"
#include "gamekit/settings/Settings.h"

namespace gamekit
{

void HapticController::Vibrate(int milliseconds)
{
    if (milliseconds <= 0 || !Settings::GetBool(SettingKey::Vibration))
        return;
    engine::Device::Vibrate(milliseconds);
    OnVibrated().Invoke(milliseconds);
}

engine::Event<int>& HapticController::OnVibrated()
{
    static engine::Event<int> event;
    return event;
}

} // namespace gamekit

/*
 * Forwards a vibration request to the device when the setting allows it, then raises an event with
 * the same duration.
 */
#include "gamekit/audio/HapticController.h"

#include "engine/core/Device.h"
#include "engine/core/ServiceSlot.h"
#include "gamekit/settings/Settings.h"

namespace gamekit
{

void HapticController::Vibrate(int milliseconds)
{
    // A refused request returns before the event, so listeners hear nothing of it.
    if (milliseconds <= 0 || !Settings::GetBool(SettingKey::Vibration))
        return;
    engine::Device::Vibrate(milliseconds);
    OnVibrated().Invoke(milliseconds);
}

namespace
{
engine::ServiceSlot<engine::Event<int>> onVibratedSlot;
} // namespace

engine::Event<int>& HapticController::OnVibrated() { return onVibratedSlot.Get(); }

void HapticController::Shutdown()
{
    onVibratedSlot.Shutdown();
}

} // namespace gamekit

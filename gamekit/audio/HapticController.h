#pragma once

#include "engine/core/Event.h"

namespace gamekit
{

/// The vibration service: short buzzes in milliseconds, only while the Vibration setting is on.
/// Phones vibrate; desktops log the request (engine::Device::Vibrate).
class HapticController
{
public:
    /// Back to the first-use state: the session's state is destroyed and made afresh on next use
    /// (GamekitServices::Shutdown calls this).
    static void Shutdown();
    /// Vibrates for some milliseconds (nothing for 0 or less, or with the setting off).
    static void Vibrate(int milliseconds);
    /// Raised for every vibration actually requested, with its milliseconds.
    static engine::Event<int>& OnVibrated();
};

} // namespace gamekit

#pragma once

#include "engine/core/Event.h"

namespace KorvelFramework
{

/// Relays the host's frame, physics-step, late-frame, pause and quit callbacks to framework services
/// that are plain objects rather than components. A subscriber that throws is logged and the others
/// still run.
class FrameworkEvent
{
public:
    /// Raised once per rendered frame.
    static inline engine::Event<> HostUpdate;
    /// Raised once per physics step.
    static inline engine::Event<> HostFixedUpdate;
    /// Raised once per frame, after all per-frame work.
    static inline engine::Event<> HostLateUpdate;
    /// Raised on pause (true) and on resume (false).
    static inline engine::Event<bool> HostApplicationPause;
    /// Raised once, when the application quits.
    static inline engine::Event<> HostApplicationQuit;
};

} // namespace KorvelFramework

#pragma once

#include <functional>

#include "framework/core/RoutineHandle.h"

namespace KorvelFramework
{

/// The WeChat mini-game host's request time-outs. This build runs on no such host: its HTTP client
/// times requests out itself (FrameworkConfig::HttpTimeout), so setting a time-out here does nothing,
/// and no table of time-outs is kept.
class WXTimeOut
{
public:
    /// Would stop `routine` and call `cb` after `time` seconds; here it returns an empty handle and leaves
    /// both alone.
    static RoutineHandle TimeOut(float time, const RoutineHandle& routine, std::function<void()> cb);
    /// Would cancel the time-out set on `routine`; here there is none to cancel.
    static void CancelTimeOut(const RoutineHandle& routine);
};

} // namespace KorvelFramework

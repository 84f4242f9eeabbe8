#include "framework/ui/assets/WXTimeOut.h"

namespace KorvelFramework
{

RoutineHandle WXTimeOut::TimeOut(float /*time*/, const RoutineHandle& /*routine*/, std::function<void()> /*cb*/) { return {}; }

void WXTimeOut::CancelTimeOut(const RoutineHandle& /*routine*/) {}

} // namespace KorvelFramework

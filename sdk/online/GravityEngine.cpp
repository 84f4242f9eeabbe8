/*
 * Answers whether the analytics service is on and logs a refusal when it is not. Init and the Send
 * methods all end in Gate, which asks IsOpen; their arguments are not used.
 */
#include "sdk/online/GravityEngine.h"

#include "framework/core/utility/Debug.h"
#include "sdk/core/KV.h"

namespace KorvelSDK
{

GravityEngine& GravityEngine::Instance()
{
    if (!instance)
        instance.reset(new GravityEngine());
    return *instance;
}

void GravityEngine::Shutdown() { instance.reset(); }

bool GravityEngine::IsOpen() const
{
    // The attribution record wins when there is one: only 1 means on, so 0 refuses even while
    // IsOpenGravityEngine is true.
    if (KV::SDK())
        if (const auto ascribeto = KV::SDK()->GetAscribeto())
            return ascribeto->isOpenGravity == 1;
    return IsOpenGravityEngine;
}

void GravityEngine::Gate() const
{
    if (!IsOpen())
        KorvelFramework::Utility::Debug::LogSDK("GravityEngine.Init.fail IsOpen = false");
}

void GravityEngine::Init() { Gate(); }
void GravityEngine::SendEvent(const std::string&, const Props&) { Gate(); }
void GravityEngine::SendPayEvent(int, const std::string&, const std::string&, const std::string&, const std::string&)
{
    Gate();
}
void GravityEngine::SendAdShowEventWithMiniGame(GEAdType, const std::string&, const Props&) { Gate(); }
void GravityEngine::SendAdShowEventWithNativeGame(const std::string&, const std::string&, const std::string&, GEAdType,
                                                  const std::string&, float)
{
    Gate();
}

} // namespace KorvelSDK

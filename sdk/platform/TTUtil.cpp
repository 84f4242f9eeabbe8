/*
 * Creates the TouTiao utility on first use and answers its two scene calls with a log line.
 */
#include "sdk/platform/TTUtil.h"

#include "framework/core/utility/Debug.h"

namespace KorvelSDK
{

TTUtil& TTUtil::Instance()
{
    if (!instance)
        instance.reset(new TTUtil());
    return *instance;
}

// A later Instance() call builds a fresh object, so references taken before this must not be kept.
void TTUtil::Shutdown() { instance.reset(); }

void TTUtil::CheckScene(Callback, Callback, Callback)
{
    KorvelFramework::Utility::Debug::LogFM("check scene error,do not support");
}

void TTUtil::NavigateToScene(Callback, Callback, Callback)
{
    KorvelFramework::Utility::Debug::LogFM("navigate to scene error,do not support");
}

} // namespace KorvelSDK

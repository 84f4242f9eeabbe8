/*
 * Routes the host's answers by method name to the callbacks waiting in KViOS and iOSUtil. Reward
 * and save answers first check that something waits, then empty both fields and run at most one
 * callback, so a repeated answer finds nothing to run. The ready message goes on to KViOS, which
 * decides whether a login can start.
 */
#include "sdk/platform/ios/iOSReceiver.h"

#include <utility>

#include "engine/core/SceneObject.h"
#include "framework/core/utility/Debug.h"
#include "sdk/core/SDKEvent.h"
#include "sdk/platform/ios/KViOS.h"
#include "sdk/platform/ios/iOSUtil.h"

namespace KorvelSDK
{
namespace
{
using KorvelFramework::Utility::Debug;

void Ignore(const std::string& method)
{
    Debug::LogFM("iOSReceiver." + method + ".ignored = no call waits for this answer");
}
} // namespace

iOSReceiver::iOSReceiver(KViOS* sdk) : _sdk(sdk) {}

void iOSReceiver::OnCreate() { GetSceneObject().SetKeepAcrossScenes(true); }

void iOSReceiver::OnNativeMessage(const std::string& method, const std::string& text)
{
    if (method == "CallRewardComplete")
        CallRewardComplete(text);
    else if (method == "SaveImageToAlbumResult")
        SaveImageToAlbumResult(text);
    else if (method == "SDKInitComplete")
        SDKInitComplete(text);
    else
        Debug::LogFM("iOSReceiver.error = unknown method " + method);
}

void iOSReceiver::CallRewardComplete(const std::string& message)
{
    Debug::LogFM("iOSReceiver.CallRewardComplete.message = " + message);
    KViOS* sdk = _sdk.Get();
    // Leaves before IsRewardSuc and the event are touched, so a stray answer changes nothing.
    if (!sdk || (!sdk->RewardAdSuc && !sdk->RewardAdFail))
        return Ignore("CallRewardComplete");
    auto suc = std::exchange(sdk->RewardAdSuc, nullptr);
    auto fail = std::exchange(sdk->RewardAdFail, nullptr);
    // Only the exact text "1" counts. If it comes while just a failure callback is stored, no
    // callback runs, but RewardClose is still raised with true.
    sdk->IsRewardSuc = message == "1";
    if (sdk->IsRewardSuc && suc)
        suc();
    else if (!sdk->IsRewardSuc && fail)
        fail();
    SDKEvent::RewardClose.Invoke(sdk->IsRewardSuc);
}

void iOSReceiver::SaveImageToAlbumResult(const std::string& message)
{
    iOSUtil& util = iOSUtil::Instance();
    if (!util.SaveImageToAlbumSuc && !util.SaveImageToAlbumFail)
        return Ignore("SaveImageToAlbumResult");
    // Emptied first, so the callback may start another save.
    auto suc = std::exchange(util.SaveImageToAlbumSuc, nullptr);
    auto fail = std::exchange(util.SaveImageToAlbumFail, nullptr);
    if (message == "1")
    {
        if (suc)
            suc();
    }
    else if (fail)
        fail(message);
}

void iOSReceiver::SDKInitComplete(const std::string& message)
{
    Debug::LogFM("iOSReceiver.SDKInitComplete.message = " + message);
    if (KViOS* sdk = _sdk.Get())
        sdk->OnHostReady();
}

} // namespace KorvelSDK

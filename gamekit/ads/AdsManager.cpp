/*
 * Passes requests for a rewarded video to a handler installed from outside and reports one outcome
 * for each request. Both handlers live in one service slot, so they have to be set again after
 * Shutdown.
 */
#include "gamekit/ads/AdsManager.h"

#include <memory>

#include "base/Log.h"
#include "engine/core/ServiceSlot.h"

namespace gamekit
{
namespace
{
struct Handlers
{
    AdsManager::RewardedVideoHandler rewardedVideo;
    AdsManager::ErrorMessageHandler errorMessage;
};

engine::ServiceSlot<Handlers> handlersSlot;

Handlers& TheHandlers() { return handlersSlot.Get(); }

// Looks the message handler up when the failure happens, so one installed while the video was
// running is used. Without one the text goes to the log.
void TellFailure(bool showErrorMessage)
{
    if (!showErrorMessage)
        return;
    if (const auto& handler = TheHandlers().errorMessage)
        handler(AdsManager::REWARDED_VIDEO_ERROR);
    else
        base::Log::Info(std::string("AdsManager: ") + AdsManager::REWARDED_VIDEO_ERROR);
}
} // namespace

void AdsManager::SetRewardedVideoHandler(RewardedVideoHandler handler)
{
    TheHandlers().rewardedVideo = std::move(handler);
}

void AdsManager::SetErrorMessageHandler(ErrorMessageHandler handler)
{
    TheHandlers().errorMessage = std::move(handler);
}

bool AdsManager::HasRewardedVideoHandler()
{
    return static_cast<bool>(TheHandlers().rewardedVideo);
}

void AdsManager::ShowRewardBasedVideo(std::function<void(bool watched)> onResult, bool showErrorMessage)
{
    // The SDK may answer twice (a late failure after a success): only the first answer counts.
    auto answered = std::make_shared<bool>(false);
    // Both callbacks given to the handler hold copies of this closure, and the shared pointer
    // makes those copies see one flag.
    auto finish = [answered, onResult = std::move(onResult), showErrorMessage](bool watched)
    {
        if (*answered)
            return;
        *answered = true;
        if (!watched)
            TellFailure(showErrorMessage);
        if (onResult)
            onResult(watched);
    };
    // A copy, so the function being called stays alive even if the handler is replaced during the
    // call.
    const RewardedVideoHandler handler = TheHandlers().rewardedVideo;
    if (!handler)
    {
        base::Log::Warning("AdsManager.ShowRewardBasedVideo: no rewarded-video handler is set");
        // The caller still gets its answer, false, before this function returns.
        finish(false);
        return;
    }
    handler([finish] { finish(true); }, [finish] { finish(false); });
}

void AdsManager::Shutdown()
{
    handlersSlot.Shutdown();
}

} // namespace gamekit

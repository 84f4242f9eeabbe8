#pragma once

#include <functional>
#include <string>

namespace gamekit
{

/// The advertising handler of the template: the store asks it for rewarded videos. It shows nothing
/// itself; the game wires it to the publisher's SDK at start-up:
///
///     AdsManager::SetRewardedVideoHandler([](auto onSuccess, auto onFailure) {
///         KVSDKManager::Instance().ShowReward(onSuccess, onFailure);
///     });
///
/// Without a handler every request fails at once (logged). The result callback always runs exactly
/// once per request, on the main thread, with true when the video was watched to the end.
class AdsManager
{
public:
    /// Back to the first-use state: the session's state is destroyed and made afresh on next use
    /// (GamekitServices::Shutdown calls this).
    static void Shutdown();
    /// Shows a rewarded video through the game's SDK: runs `onSuccess` or `onFailure` when it ends.
    using RewardedVideoHandler =
        std::function<void(std::function<void()> onSuccess, std::function<void()> onFailure)>;
    /// Tells the player that no video could be shown (a toast); the default only logs.
    using ErrorMessageHandler = std::function<void(const std::string& message)>;

    static constexpr const char* REWARDED_VIDEO_ERROR = "The video is not available right now";

    static void SetRewardedVideoHandler(RewardedVideoHandler handler);
    static void SetErrorMessageHandler(ErrorMessageHandler handler);
    static bool HasRewardedVideoHandler();

    /// Asks for a rewarded video; `onResult(true)` when it was watched to the end, `onResult(false)`
    /// otherwise. With `showErrorMessage` a failure is also told to the player.
    static void ShowRewardBasedVideo(std::function<void(bool watched)> onResult,
                                     bool showErrorMessage = true);
};

} // namespace gamekit

#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine
{
class Texture;
}

namespace KorvelSDK
{

/// Wraps every call into the host's native iOS layer (the C functions of iOSHost.h). Each call logs its
/// label on the framework channel; an operation the host reports unavailable is logged and turned into
/// the failure result at once (false, empty text, `cb(false)`, the failure callback). Main thread only.
class iOSUtil
{
public:
    static iOSUtil& Instance();
    static void Shutdown();

    /// The callbacks of the pending picture save, answered by "SaveImageToAlbumResult".
    std::function<void()> SaveImageToAlbumSuc;
    std::function<void(const std::string&)> SaveImageToAlbumFail;

    bool ShowBanner();
    bool HideBanner();
    /// `cb(true)` once the host took the request, `cb(false)` when it could not.
    void ShowInters(const std::function<void(bool)>& cb, const std::string& scene);
    void ShowIntersByPause(int level, const std::function<void(bool)>& cb, const std::string& scene);
    void ShowIntersByFinish(int level, const std::function<void(bool)>& cb, const std::string& scene);
    /// Starts a rewarded video (answered by "CallRewardComplete"); false when the host cannot.
    bool ShowReward(const std::string& scene);
    bool IsLoadReward();
    /// The host's online data (a LoginData JSON text); empty when it has none.
    std::string GetOnLineData();
    std::string GetUUID();
    std::string GetHeader();
    void ShowRate();
    void VibrateShort();
    void VibrateLong();
    /// Stores the callbacks, then hands the picture over as PNG; the host's refusal fails at once with
    /// "iOSUtil.SaveImageToAlbum.fail".
    void SaveImageToAlbum(const engine::Texture& texture, std::function<void()> suc,
                          std::function<void(const std::string&)> fail);
    void JniLevel(const std::string& parameters);
    void AdTrackBuyPust(const std::string& values);

    iOSUtil(const iOSUtil&) = delete;
    iOSUtil& operator=(const iOSUtil&) = delete;

private:
    iOSUtil() = default;

    static inline std::unique_ptr<iOSUtil> instance;
};

} // namespace KorvelSDK

/*
 * Forwards SDK calls to the host's C functions and turns their status codes into results the game
 * can use. Done makes the common decision between accepted and refused, and ReadText adds a sink
 * for calls that return text. Picture saving is the one operation that keeps state here: its
 * callbacks stay in the instance until iOSReceiver takes them, a refusal clears them or Shutdown
 * discards them.
 */
#include "sdk/platform/ios/iOSUtil.h"

#include <utility>

#include "engine/render/Texture.h"
#include "framework/core/utility/Debug.h"
#include "sdk/platform/ios/iOSHost.h"

namespace KorvelSDK
{
namespace
{
using KorvelFramework::Utility::Debug;

// Logs the label, and the refusal when the host reports one.
bool Done(const char* label, int status)
{
    // Any status other than KV_IOS_OK counts as a refusal, not just KV_IOS_UNAVAILABLE.
    if (status == KV_IOS_OK)
        return true;
    Debug::LogFM(std::string(label) + ".error = unavailable");
    return false;
}

void AppendText(void* context, const char* utf8, size_t size)
{
    // The length is passed explicitly, so the host's text needs no terminator. It replaces what
    // `context` held; a null pointer leaves the string as it was.
    if (utf8)
        static_cast<std::string*>(context)->assign(utf8, size);
}

std::string ReadText(const char* label, int (*function)(KVIOSTextSink, void*))
{
    Debug::LogFM(label);
    std::string text;
    // Passing the address of a local is valid because the sink's contract has the host call it
    // before its function returns. On a refusal, text already delivered is discarded.
    if (!Done(label, function(&AppendText, &text)))
        return {};
    return text;
}
} // namespace

iOSUtil& iOSUtil::Instance()
{
    // Created on first use, and again after a Shutdown, then with no pending callbacks.
    if (!instance)
        instance.reset(new iOSUtil());
    return *instance;
}

// Destroys waiting save callbacks without running them.
void iOSUtil::Shutdown() { instance.reset(); }

bool iOSUtil::ShowBanner()
{
    Debug::LogFM("iOSUtil.ShowBanner");
    return Done("iOSUtil.ShowBanner", kv_ios_show_banner());
}

bool iOSUtil::HideBanner()
{
    Debug::LogFM("iOSUtil.HideBanner");
    return Done("iOSUtil.HideBanner", kv_ios_hide_banner());
}

void iOSUtil::ShowInters(const std::function<void(bool)>& cb, const std::string& scene)
{
    Debug::LogFM("iOSUtil.ShowInters");
    const bool shown = Done("iOSUtil.ShowInters", kv_ios_show_inters(scene.c_str()));
    // Runs before this method returns and tells only that the host took the request, not that the
    // advertisement was closed.
    if (cb)
        cb(shown);
}

void iOSUtil::ShowIntersByPause(int level, const std::function<void(bool)>& cb, const std::string& scene)
{
    Debug::LogFM("iOSUtil.ShowIntersByPause");
    const bool shown = Done("iOSUtil.ShowIntersByPause", kv_ios_show_inters_by_pause(level, scene.c_str()));
    if (cb)
        cb(shown);
}

void iOSUtil::ShowIntersByFinish(int level, const std::function<void(bool)>& cb, const std::string& scene)
{
    Debug::LogFM("iOSUtil.ShowIntersByFinish");
    const bool shown = Done("iOSUtil.ShowIntersByFinish", kv_ios_show_inters_by_finish(level, scene.c_str()));
    if (cb)
        cb(shown);
}

bool iOSUtil::ShowReward(const std::string& scene)
{
    Debug::LogFM("iOSUtil.ShowReward");
    return Done("iOSUtil.ShowReward", kv_ios_show_reward(scene.c_str()));
}

bool iOSUtil::IsLoadReward()
{
    Debug::LogFM("iOSUtil.IsLoadReward");
    int loaded = 0;
    // Both must hold: the host answered, and it wrote a nonzero value. A host that writes nothing
    // leaves the 0, which reads as not loaded.
    return Done("iOSUtil.IsLoadReward", kv_ios_is_load_reward(&loaded)) && loaded != 0;
}

std::string iOSUtil::GetOnLineData() { return ReadText("iOSUtil.GetOnLineData", &kv_ios_get_online_data); }

std::string iOSUtil::GetUUID() { return ReadText("iOSUtil.GetUUID", &kv_ios_get_uuid); }

std::string iOSUtil::GetHeader() { return ReadText("iOSUtil.GetHeader", &kv_ios_get_header); }

void iOSUtil::ShowRate()
{
    Debug::LogFM("iOSUtil.showRate");
    Done("iOSUtil.showRate", kv_ios_show_rate());
}

void iOSUtil::VibrateShort()
{
    Debug::LogFM("iOSUtil.VibrateShort");
    Done("iOSUtil.VibrateShort", kv_ios_vibrate_short());
}

void iOSUtil::VibrateLong()
{
    Debug::LogFM("iOSUtil.VibrateLong");
    Done("iOSUtil.VibrateLong", kv_ios_vibrate_long());
}

void iOSUtil::SaveImageToAlbum(const engine::Texture& texture, std::function<void()> suc,
                               std::function<void(const std::string&)> fail)
{
    Debug::LogFM("iOSUtil.SaveImageToAlbum");
    SaveImageToAlbumSuc = std::move(suc);
    SaveImageToAlbumFail = std::move(fail);
    const std::vector<std::uint8_t> png = texture.EncodeToPng();
    // A picture that encodes to nothing fails without asking the host. On success the callbacks
    // stay stored for "SaveImageToAlbumResult".
    if (!png.empty() && Done("iOSUtil.SaveImageToAlbum", kv_ios_save_image_to_album(png.data(), png.size())))
        return;
    SaveImageToAlbumSuc = nullptr;
    // Taken out of the field before it runs, so a new save started inside it keeps its own
    // callbacks.
    if (auto failed = std::exchange(SaveImageToAlbumFail, nullptr))
        failed("iOSUtil.SaveImageToAlbum.fail");
}

void iOSUtil::JniLevel(const std::string& parameters) { Done("iOSUtil.JniLevel", kv_ios_jni_level(parameters.c_str())); }

void iOSUtil::AdTrackBuyPust(const std::string& values)
{
    Debug::LogFM("iOSUtil.AdTrackBuyPust");
    Done("iOSUtil.AdTrackBuyPust", kv_ios_ad_track_buy_pust(values.c_str()));
}

} // namespace KorvelSDK

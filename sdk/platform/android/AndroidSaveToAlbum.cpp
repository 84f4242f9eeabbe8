#include "sdk/platform/android/AndroidSaveToAlbum.h"

#include <utility>

#include "engine/core/Files.h"
#include "engine/render/Texture.h"
#include "framework/core/utility/Debug.h"
#include "framework/core/utility/WallClock.h"
#include "sdk/platform/android/AndroidUtil.h"

namespace KorvelSDK
{
namespace
{
using KorvelFramework::Utility::Debug;

std::string LocalStamp()
{
    using KorvelFramework::Utility::WallClock;
    return WallClock::LocalText(WallClock::DeviceNow(), "%Y-%m-%d-%H-%M-%S");
}
} // namespace

AndroidSaveToAlbum& AndroidSaveToAlbum::Instance()
{
    if (!instance)
        instance.reset(new AndroidSaveToAlbum());
    return *instance;
}

void AndroidSaveToAlbum::Shutdown() { instance.reset(); }

bool AndroidSaveToAlbum::HasSaveImageToAlbumPermission()
{
    AndroidUtil& util = AndroidUtil::Instance();
    std::string error;
    if (util.HasPermission(PERMISSION, error))
        return true;
    util.RequestPermission(PERMISSION);
    Debug::LogSDK(error.empty() ? std::string(NO_PERMISSION) : std::string(NO_PERMISSION) + " (" + error + ")");
    return false;
}

void AndroidSaveToAlbum::SaveImageToAlbum(const engine::Texture& texture, std::function<void()> onSaved,
                                          std::function<void(const std::string&)> onFailed)
{
    suc = std::move(onSaved);
    fail = std::move(onFailed);
    std::string error;
    if (!HasSaveImageToAlbumPermission())
        error = NO_PERMISSION; // the caller hears of it rather than waiting for nothing
    else if (!Save(texture, error))
        Debug::LogSDK("SaveImages.fail " + error);
    auto saved = std::exchange(suc, nullptr);
    auto failed = std::exchange(fail, nullptr);
    if (error.empty())
    {
        if (saved)
            saved();
    }
    else if (failed)
        failed(error);
}

bool AndroidSaveToAlbum::Save(const engine::Texture& texture, std::string& error)
{
    if (!engine::Files::Exists(folder) && !engine::Files::CreateDirectories(folder))
    {
        error = "cannot create " + folder;
        return false;
    }
    const std::string path = folder + "/image_" + LocalStamp() + ".png";
    const std::vector<std::uint8_t> png = texture.EncodeToPng();
    if (png.empty())
    {
        error = "the picture could not be encoded";
        return false;
    }
    if (!engine::Files::WriteAtomic(path, std::string_view(reinterpret_cast<const char*>(png.data()), png.size())))
    {
        error = "cannot write " + path;
        return false;
    }
    return AndroidUtil::Instance().ScanFile(path, error);
}

} // namespace KorvelSDK

/*
 * Saves a picture in one synchronous pass: permission check, folder creation, PNG encoding, file
 * write, then a scan request through AndroidUtil. The first step that fails ends the pass, and its
 * message goes to the failure callback. The chosen callback, if set, runs before SaveImageToAlbum
 * returns, so the texture need only live for that call.
 */
#include "sdk/platform/android/AndroidSaveToAlbum.h"

#include <utility>

#include "base/Files.h"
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
    // A query that fails counts as not held and still leads to a request; its reason goes only to
    // the log, as SaveImageToAlbum reports plain NO_PERMISSION.
    const base::Result<bool> held = util.HasPermission(PERMISSION);
    if (held.Ok() && *held.value)
        return true;
    util.RequestPermission(PERMISSION);
    Debug::LogSDK(held.error.empty() ? std::string(NO_PERMISSION)
                                     : std::string(NO_PERMISSION) + " (" + held.error + ")");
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
    else if (const base::Result<> saved = Save(texture); !saved)
    {
        error = saved.error;
        Debug::LogSDK("SaveImages.fail " + error);
    }
    // Both members are emptied before either callback runs, so a callback may start another save
    // without its new pair being wiped here.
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

base::Result<> AndroidSaveToAlbum::Save(const engine::Texture& texture)
{
    if (!base::Files::Exists(folder) && !base::Files::CreateDirectories(folder))
        return base::Result<>::Failure("cannot create " + folder);
    const std::string path = folder + "/image_" + LocalStamp() + ".png";
    const std::vector<std::uint8_t> png = texture.EncodeToPng();
    if (png.empty())
        return base::Result<>::Failure("the picture could not be encoded");
    // The explicit size matters: PNG data contains zero bytes, which would cut a C string short.
    if (!base::Files::WriteAtomic(path, std::string_view(reinterpret_cast<const char*>(png.data()), png.size())))
        return base::Result<>::Failure("cannot write " + path);
    // The scan decides the result: if it fails, the save is reported as failed although the file
    // is already written.
    return AndroidUtil::Instance().ScanFile(path);
}

} // namespace KorvelSDK

#pragma once

#include <functional>
#include <memory>
#include <string>

#include "base/Result.h"

namespace engine
{
class Texture;
}

namespace KorvelSDK
{

/// Writes a picture into the device's camera folder as PNG and has the system's media scanner index
/// it. Without the storage permission it asks the player for it and fails this save (the next one may
/// go through). Main thread only.
class AndroidSaveToAlbum
{
public:
    static constexpr const char* PERMISSION = "android.permission.WRITE_EXTERNAL_STORAGE";
    static constexpr const char* NO_PERMISSION = "SaveImages.fail not ExternalStorageWrite Permission";

    static AndroidSaveToAlbum& Instance();
    static void Shutdown();

    /// Whether the app may write the album; when not, asks for the permission and logs NO_PERMISSION.
    bool HasSaveImageToAlbumPermission();
    /// Saves `texture` as folder + "/image_" + local "yyyy-MM-dd-HH-mm-ss" + ".png", then `suc`; any
    /// failure (the permission included) calls `fail` with its message.
    void SaveImageToAlbum(const engine::Texture& texture, std::function<void()> suc,
                          std::function<void(const std::string&)> fail);

    /// The camera folder (tests point it elsewhere).
    std::string folder = "/sdcard/DCIM/Camera";
    /// The callbacks of the save in progress.
    std::function<void()> suc;
    std::function<void(const std::string&)> fail;

    AndroidSaveToAlbum(const AndroidSaveToAlbum&) = delete;
    AndroidSaveToAlbum& operator=(const AndroidSaveToAlbum&) = delete;

private:
    AndroidSaveToAlbum() = default;
    base::Result<> Save(const engine::Texture& texture);

    static inline std::unique_ptr<AndroidSaveToAlbum> instance;
};

} // namespace KorvelSDK

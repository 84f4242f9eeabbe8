/*
 * Holds one pending album save in a lazily created singleton: the callbacks and the JPEG bytes are
 * stored, then passed to the file step.
 */
#include "sdk/platform/WeChatSaveToAlbum.h"

#include "engine/render/Texture.h"

namespace KorvelSDK
{

WeChatSaveToAlbum& WeChatSaveToAlbum::Instance()
{
    if (!instance)
        instance.reset(new WeChatSaveToAlbum());
    return *instance;
}

void WeChatSaveToAlbum::Shutdown() { instance.reset(); }

void WeChatSaveToAlbum::SaveImageToAlbum(const engine::Texture& texture, std::function<void()> onSaved,
                                         std::function<void(const std::string&)> onFailed)
{
    suc = std::move(onSaved);
    fail = std::move(onFailed);
    picture = texture.EncodeToJpg();
    // SaveToFile takes its functions by value, so the stored pair stays set.
    SaveToFile(picture, suc, fail);
}

} // namespace KorvelSDK

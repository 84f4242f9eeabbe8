#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine
{
class Texture;
}

namespace KorvelSDK
{

/// Saves a picture to the WeChat host's album: keeps the pending save's callbacks and encodes the
/// picture as JPEG. Outside that host the file step has no effect, so neither callback runs; its
/// failure text would be "SaveToFile is error".
class WeChatSaveToAlbum
{
public:
    static constexpr const char* FAIL_TEXT = "SaveToFile is error";

    static WeChatSaveToAlbum& Instance();
    static void Shutdown();

    void SaveImageToAlbum(const engine::Texture& texture, std::function<void()> suc,
                          std::function<void(const std::string&)> fail);
    /// No effect outside the host.
    void SaveToFile(const std::vector<std::uint8_t>&, std::function<void()>, std::function<void(const std::string&)>) {}
    void SaveImageToPhotosAlbum() {}

    /// The bytes of the last picture handed over (JPEG).
    const std::vector<std::uint8_t>& PendingPicture() const { return picture; }

private:
    WeChatSaveToAlbum() = default;
    static inline std::unique_ptr<WeChatSaveToAlbum> instance;
    std::function<void()> suc;
    std::function<void(const std::string&)> fail;
    std::vector<std::uint8_t> picture;
};

} // namespace KorvelSDK

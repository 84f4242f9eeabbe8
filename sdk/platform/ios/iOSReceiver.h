#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "sdk/platform/common/NativeMessageReceiver.h"

namespace KorvelSDK
{

class KViOS;

/// The component on "iOSReceiverObj" that takes the native iOS layer's answers: "CallRewardComplete",
/// "SaveImageToAlbumResult" and "SDKInitComplete". Each runs the callback stored for it once; an answer
/// nothing waits for is logged and ignored. The object survives scene changes.
class iOSReceiver : public NativeMessageReceiver
{
public:
    static constexpr const char* OBJECT_NAME = "iOSReceiverObj";

    explicit iOSReceiver(KViOS* sdk);

    /// See NativeMessageReceiver::OnNativeMessage.
    void OnNativeMessage(const std::string& method, const std::string& text) override;

    /// "1" = the video was watched to its end; any other text (empty too) = not.
    void CallRewardComplete(const std::string& message);
    /// "1" = saved; any other text is the reason it was not.
    void SaveImageToAlbumResult(const std::string& message);
    /// The host's online data is ready: the pending login reads it (or the next one will).
    void SDKInitComplete(const std::string& message);

protected:
    void OnCreate() override;

private:
    engine::Ref<KViOS> _sdk;
};

} // namespace KorvelSDK

#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "sdk/core/KVSDKBase.h"
#include "sdk/platform/android/ReceiverData.h"
#include "sdk/platform/common/NativeMessageReceiver.h"

namespace KorvelSDK
{

/// The component on "androidReceiverObj" that takes the native layer's answers ("ReceiverResult" with
/// one JSON text) and runs the callback stored for each, once. An answer that nothing waits for (late,
/// repeated or unexpected) is logged and ignored; a text that does not parse fails every call still
/// waiting, since its answer is lost. The object survives scene changes.
class AndroidReceiver : public NativeMessageReceiver
{
public:
    static constexpr const char* OBJECT_NAME = "androidReceiverObj";

    /// `sdk` gets the rewarded-video answers; with it gone they are ignored.
    explicit AndroidReceiver(KVSDKBase* sdk);

    /// See NativeMessageReceiver::OnNativeMessage.
    void OnNativeMessage(const std::string& method, const std::string& text) override;
    /// Handles one answer text.
    void ReceiverResult(const std::string& text);

protected:
    void OnCreate() override;

private:
    void OnReward(const ReceiverData& data);
    void OnPay(const ReceiverData& data);
    void OnLogin(const ReceiverData& data);
    void FailEveryPending(const std::string& message);
    static void Ignore(const ReceiverData& data, const char* reason);

    engine::Ref<KVSDKBase> _sdk;
};

} // namespace KorvelSDK

#pragma once

#include <jni.h>

#include <memory>
#include <string>

#include "base/Result.h"
#include "sdk/platform/android/AndroidJavaBridge.h"

namespace KorvelSDK
{

/// Where the process's Java VM meets the SDK. The application's JNI_OnLoad calls OnLoad once, with the
/// VM the system loaded it into; the VM belongs to the process, not to a session, so it is kept for the
/// rest of the run (sessions come and go above it and take their bridges from Bridge()).
///
/// OnLoad also registers the message entry: the host declares, in "com.util.JniUtil",
///     public static native void sendMessage(String objectName, String methodName, String message);
/// and calls it from any thread to answer ("androidReceiverObj", "ReceiverResult", json). The entry copies
/// the three texts and hands them to the main thread (NativeMessages::Post); it never runs SDK code on
/// the caller's thread.
class JniRuntime
{
public:
    static constexpr const char* ENTRY_CLASS = "com/util/JniUtil";
    static constexpr const char* ENTRY_METHOD = "sendMessage";
    static constexpr const char* ENTRY_SIGNATURE = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";

    /// Keeps the VM, installs the process's bridge (AndroidJavaBridge::ProcessBridge) and registers the
    /// message entry; the reason when the host's class or its native declaration is missing. Calling
    /// it again with the same VM registers again.
    static base::Result<> OnLoad(JavaVM* vm);
    /// The VM given to OnLoad; null before.
    static JavaVM* VM();
    /// A new JNI bridge on that VM; null before OnLoad.
    static std::shared_ptr<AndroidJavaBridge> Bridge();
};

} // namespace KorvelSDK

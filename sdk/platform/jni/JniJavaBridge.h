#pragma once

#include <jni.h>

#include <memory>
#include <string>

#include "sdk/platform/android/AndroidJavaBridge.h"

namespace KorvelSDK
{

/// The native layer reached through JNI. Classes are held as global references for the bridge's
/// lifetime (released when it goes); each call runs in a local frame of its own, so every local
/// reference it makes is freed whichever way it ends; a pending Java exception is always cleared and
/// turned into the call's failure text, never left for the next JNI call to trip over.
///
/// Use it from the game's main thread. That thread is attached to the VM on first use (and stays
/// attached); on Android look the classes up from a thread the host started from Java, since a thread
/// attached from native code only sees the system class loader.
class JniJavaBridge : public AndroidJavaBridge
{
public:
    explicit JniJavaBridge(JavaVM* vm);

    /// See AndroidJavaBridge::FindClass. Fails with the Java error ("java.lang.NoClassDefFoundError: ...").
    base::Result<std::shared_ptr<JavaClass>> FindClass(const std::string& dottedName) override;

    /// The calling thread's environment (attaching it when needed); null when the VM refuses.
    static JNIEnv* EnvFor(JavaVM* vm);
    /// Clears the pending exception and describes it ("java.lang.SecurityException: no permission").
    static std::string TakeException(JNIEnv* env);

private:
    JavaVM* vm;
};

} // namespace KorvelSDK

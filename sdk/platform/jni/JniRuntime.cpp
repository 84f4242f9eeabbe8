#include "sdk/platform/jni/JniRuntime.h"

#include "sdk/platform/common/NativeMessages.h"
#include "sdk/platform/jni/JniJavaBridge.h"
#include "sdk/platform/jni/JniText.h"

namespace KorvelSDK
{
namespace
{
// The process's VM: set by the system's load of the library, alive until the process ends.
JavaVM* processVm = nullptr;

// Called by the host on any of its threads. Only copies the texts; the main thread does the rest.
void JNICALL SendMessage(JNIEnv* env, jclass /*caller*/, jstring objectName, jstring methodName, jstring message)
{
    try
    {
        NativeMessages::Post(JniText::FromJava(env, objectName), JniText::FromJava(env, methodName),
                             JniText::FromJava(env, message));
    }
    catch (...)
    {
        // No C++ exception may cross into the VM; out of memory loses this one message.
    }
}
} // namespace

base::Result<> JniRuntime::OnLoad(JavaVM* vm)
{
    processVm = vm;
    AndroidJavaBridge::SetProcessBridge(vm ? std::make_shared<JniJavaBridge>(vm) : nullptr);
    JNIEnv* env = JniJavaBridge::EnvFor(vm);
    if (!env)
        return base::Result<>::Failure("no JNI environment on this thread");
    const jclass entryClass = env->FindClass(ENTRY_CLASS);
    if (!entryClass)
        return base::Result<>::Failure(JniJavaBridge::TakeException(env));
    const JNINativeMethod methods[] = {
        {const_cast<char*>(ENTRY_METHOD), const_cast<char*>(ENTRY_SIGNATURE), reinterpret_cast<void*>(&SendMessage)},
    };
    base::Result<> registered = base::Result<>::Success();
    if (env->RegisterNatives(entryClass, methods, 1) != JNI_OK)
        registered = base::Result<>::Failure(env->ExceptionCheck() ? JniJavaBridge::TakeException(env)
                                                                   : "RegisterNatives failed");
    env->DeleteLocalRef(entryClass);
    return registered;
}

JavaVM* JniRuntime::VM() { return processVm; }

std::shared_ptr<AndroidJavaBridge> JniRuntime::Bridge()
{
    return processVm ? std::make_shared<JniJavaBridge>(processVm) : nullptr;
}

} // namespace KorvelSDK

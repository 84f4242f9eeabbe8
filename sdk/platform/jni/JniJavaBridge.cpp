/*
 * Calls static Java methods from C++ through JNI. FindClass turns a dotted class name into a
 * JniJavaClass that owns a global reference; its CallStatic then builds the signature, finds the
 * method id, converts the arguments and invokes the method. Each entry asks EnvFor for the current
 * thread's environment, because a JNIEnv is valid only on its own thread. Java exceptions are
 * cleared by TakeException and come back as failure texts, so none stays pending for later JNI
 * calls.
 */
#include "sdk/platform/jni/JniJavaBridge.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "sdk/platform/jni/JniText.h"

namespace KorvelSDK
{
namespace
{
// Pushes a local frame and pops it on every way out, freeing the locals made in between.
class LocalFrame
{
public:
    // A failed push leaves no frame behind, so the destructor must not pop then: it would release
    // the caller's frame instead.
    LocalFrame(JNIEnv* e, jint capacity) : env(e), pushed(e->PushLocalFrame(capacity) == 0) {}
    ~LocalFrame()
    {
        if (pushed)
            env->PopLocalFrame(nullptr);
    }
    LocalFrame(const LocalFrame&) = delete;
    LocalFrame& operator=(const LocalFrame&) = delete;
    bool Pushed() const { return pushed; }

private:
    JNIEnv* env;
    bool pushed;
};

char TypeCode(const JavaArg& arg)
{
    // The cases follow the order of the alternatives in JavaArg: bool, int, float, string.
    // Reordering them breaks this switch, whereas Box goes by type. 'S' is only a marker for
    // String here; in a real JNI signature it means short, so Signature replaces it.
    switch (arg.index())
    {
    case 0: return 'Z';
    case 1: return 'I';
    case 2: return 'F';
    default: return 'S';
    }
}

// An int and a string with a Bool return give "(ILjava/lang/String;)Z". The text must match the
// Java declaration exactly, or the lookup fails.
std::string Signature(const std::vector<JavaArg>& args, JavaReturn returns)
{
    std::string signature = "(";
    for (const JavaArg& arg : args)
        signature += TypeCode(arg) == 'S' ? std::string("Ljava/lang/String;") : std::string(1, TypeCode(arg));
    signature += ")";
    switch (returns)
    {
    case JavaReturn::Void: return signature + "V";
    case JavaReturn::Bool: return signature + "Z";
    case JavaReturn::String: return signature + "Ljava/lang/String;";
    }
    return signature + "V";
}

/// One class of the host, held by a global reference; method ids are looked up once per signature.
class JniJavaClass : public JavaClass
{
public:
    JniJavaClass(JavaVM* v, jclass global, std::string dotted) : vm(v), handle(global), name(std::move(dotted)) {}
    ~JniJavaClass() override
    {
        // The last owner may let go on another thread than the one that found the class, so the
        // environment is fetched anew here.
        if (JNIEnv* env = JniJavaBridge::EnvFor(vm))
            env->DeleteGlobalRef(handle);
    }
    JniJavaClass(const JniJavaClass&) = delete;
    JniJavaClass& operator=(const JniJavaClass&) = delete;

    JavaResult CallStatic(const std::string& method, JavaReturn returns, const std::vector<JavaArg>& args) override
    {
        JNIEnv* env = JniJavaBridge::EnvFor(vm);
        if (!env)
            return JavaResult::Failure("no JNI environment on this thread");
        // Room for one reference per argument, since each string makes a Java object, plus eight
        // more: two arguments ask for ten. The frame outlives Invoke, which copies the returned
        // text into C++ before the Java string is released.
        LocalFrame frame(env, static_cast<jint>(args.size()) + 8);
        if (!frame.Pushed())
            return JavaResult::Failure(JniJavaBridge::TakeException(env));
        const std::string signature = Signature(args, returns);
        std::string error;
        const jmethodID id = Method(env, method, signature, error);
        if (!id)
            return JavaResult::Failure(error);
        std::vector<jvalue> values;
        if (!Box(env, args, values, error))
            return JavaResult::Failure(error);
        return Invoke(env, id, returns, values);
    }

private:
    jmethodID Method(JNIEnv* env, const std::string& method, const std::string& signature, std::string& error)
    {
        // The signature is part of the key so that overloads stay apart: "log(I)V" and "log(F)V"
        // are two entries. Ids stay valid while the class is loaded, which the global reference
        // ensures. Failed lookups are not kept and are tried again.
        const std::string key = method + signature;
        if (const auto it = methods.find(key); it != methods.end())
            return it->second;
        const jmethodID id = env->GetStaticMethodID(handle, method.c_str(), signature.c_str());
        if (!id)
        {
            // The host's class has no such method: NoSuchMethodError is pending.
            error = "no static method " + name + "." + method + signature + ": " + JniJavaBridge::TakeException(env);
            return nullptr;
        }
        methods.emplace(key, id);
        return id;
    }

    static bool Box(JNIEnv* env, const std::vector<JavaArg>& args, std::vector<jvalue>& values, std::string& error)
    {
        values.resize(args.size());
        for (std::size_t i = 0; i < args.size(); ++i)
        {
            // jvalue is a union, so the member written must be the one the signature names for
            // this position; JNI does not convert between them.
            if (const bool* b = std::get_if<bool>(&args[i]))
                values[i].z = *b ? JNI_TRUE : JNI_FALSE;
            else if (const int* n = std::get_if<int>(&args[i]))
                values[i].i = *n;
            else if (const float* f = std::get_if<float>(&args[i]))
                values[i].f = *f;
            else if ((values[i].l = JniText::ToJava(env, std::get<std::string>(args[i]))) == nullptr)
            {
                error = JniJavaBridge::TakeException(env);
                return false;
            }
        }
        return true;
    }

    JavaResult Invoke(JNIEnv* env, jmethodID id, JavaReturn returns, const std::vector<jvalue>& values)
    {
        JavaResult result;
        jobject text = nullptr;
        switch (returns)
        {
        case JavaReturn::Void: env->CallStaticVoidMethodA(handle, id, values.data()); break;
        case JavaReturn::Bool: result.flag = env->CallStaticBooleanMethodA(handle, id, values.data()) == JNI_TRUE; break;
        case JavaReturn::String: text = env->CallStaticObjectMethodA(handle, id, values.data()); break;
        }
        // This check must come before any other use of the result: after an exception the returned
        // value has no meaning, and FromJava may not run JNI calls while one is pending.
        if (env->ExceptionCheck())
            return JavaResult::Failure(JniJavaBridge::TakeException(env));
        // text is null for void and bool calls and may be null for a String method, so FromJava
        // has to accept null.
        result.text = JniText::FromJava(env, static_cast<jstring>(text));
        result.ok = true;
        return result;
    }

    JavaVM* vm;
    jclass handle;
    std::string name;
    std::unordered_map<std::string, jmethodID> methods;
};
} // namespace

JniJavaBridge::JniJavaBridge(JavaVM* javaVm) : vm(javaVm) {}

JNIEnv* JniJavaBridge::EnvFor(JavaVM* vm)
{
    if (!vm)
        return nullptr;
    JNIEnv* env = nullptr;
    const jint state = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (state == JNI_OK)
        return env;
    // Only a detached thread can be helped by attaching it; other states, such as an unsupported
    // JNI version, give no environment.
    if (state != JNI_EDETACHED)
        return nullptr;
#ifdef __ANDROID__
    // Android's jni.h declares this parameter as JNIEnv**, the desktop JDK's as void**, hence the
    // two forms.
    return vm->AttachCurrentThread(&env, nullptr) == JNI_OK ? env : nullptr;
#else
    return vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) == JNI_OK ? env : nullptr;
#endif
}

std::string JniJavaBridge::TakeException(JNIEnv* env)
{
    const jthrowable thrown = env->ExceptionOccurred();
    // Cleared before the class and its toString are looked up, because those calls are not allowed
    // while an exception is pending.
    env->ExceptionClear();
    if (!thrown)
        return "java exception";
    std::string text = "java exception";
    const jclass type = env->GetObjectClass(thrown);
    const jmethodID toString = env->GetMethodID(type, "toString", "()Ljava/lang/String;");
    if (toString)
    {
        const auto description = static_cast<jstring>(env->CallObjectMethod(thrown, toString));
        if (env->ExceptionCheck())
            env->ExceptionClear(); // a toString that throws: keep the plain text
        else if (description)
            text = JniText::FromJava(env, description);
        env->DeleteLocalRef(description);
    }
    else
        env->ExceptionClear();
    // FindClass calls this without a LocalFrame, so the references are released by hand.
    env->DeleteLocalRef(type);
    env->DeleteLocalRef(thrown);
    return text;
}

base::Result<std::shared_ptr<JavaClass>> JniJavaBridge::FindClass(const std::string& dottedName)
{
    using Found = base::Result<std::shared_ptr<JavaClass>>;
    JNIEnv* env = EnvFor(vm);
    if (!env)
        return Found::Failure("no JNI environment on this thread");
    std::string slashed = dottedName;
    // JNI wants slashes: "com.example.Host" becomes "com/example/Host".
    std::replace(slashed.begin(), slashed.end(), '.', '/');
    const jclass local = env->FindClass(slashed.c_str());
    if (!local)
        return Found::Failure(TakeException(env));
    // A local reference ends with the native call and belongs to one thread; the global one lets
    // the class be used later and from other threads.
    const auto global = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    if (!global)
        return Found::Failure(env->ExceptionCheck() ? TakeException(env) : "no global reference for " + dottedName);
    // The new object takes over the global reference. It keeps the VM pointer, not this bridge, so
    // it can outlive the bridge.
    return Found::Success(std::make_shared<JniJavaClass>(vm, global, dottedName));
}

} // namespace KorvelSDK

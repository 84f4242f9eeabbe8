/*
 * Starts the Java VM for the test binary, gathers what the VM prints, and passes JavaHost's
 * requests to the Java test host. The environment is registered during static initialisation, so
 * gtest runs SetUp before the first test; SetUp creates the VM and then gives it to JniRuntime,
 * which the bridge needs. JavaHost's requests go through Call, which fails the running test when
 * the Java side fails.
 */
#include "JvmEnvironment.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

#include "sdk/platform/jni/JniRuntime.h"

// The VM keeps its memory until the process ends and handles its own segmentation faults (implicit
// null checks); a sanitizer build must leave both alone.
extern "C" const char* __asan_default_options() { return "detect_leaks=0:handle_segv=0:allow_user_segv_handler=1"; }

namespace KorvelSDK::Testing
{
namespace
{
JavaVM* vm = nullptr;
// The VM may print from its own threads while a test takes the output.
std::mutex outputLock;
std::string output;

// Replaces the VM's vfprintf. Text beyond 2047 characters is cut, while the returned length is the
// full one, as vfprintf callers expect.
jint JNICALL CaptureOutput(FILE* /*stream*/, const char* format, va_list args)
{
    char line[2048];
    const int written = std::vsnprintf(line, sizeof line, format, args);
    std::lock_guard lock(outputLock);
    output += line;
    return written;
}

::testing::Environment* const registered = ::testing::AddGlobalTestEnvironment(new JvmEnvironment);
} // namespace

void JvmEnvironment::SetUp()
{
    // gtest may set the environment up again when tests are repeated, and a second VM cannot be
    // created.
    if (vm)
        return;
    // A named variable, because the options keep a pointer into it until the VM has been created.
    std::string classPath = std::string("-Djava.class.path=") + SINKHAVEN_JNI_CLASSES;
    JavaVMOption options[] = {
        {const_cast<char*>(classPath.c_str()), nullptr},
        {const_cast<char*>("-Xcheck:jni"), nullptr},
        {const_cast<char*>("-Xrs"), nullptr},
        {const_cast<char*>("-Xmx64m"), nullptr},
        {const_cast<char*>("-XX:+UseSerialGC"), nullptr},
        {const_cast<char*>("-XX:-UsePerfData"), nullptr},
        {const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&CaptureOutput)},
    };
    JavaVMInitArgs init{};
    init.version = JNI_VERSION_1_8;
    init.nOptions = static_cast<jint>(std::size(options));
    init.options = options;
    // An option the VM does not know makes the creation fail instead of being dropped silently.
    init.ignoreUnrecognized = JNI_FALSE;
    JNIEnv* env = nullptr;
    ASSERT_EQ(JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &init), JNI_OK);
    const base::Result<> loaded = JniRuntime::OnLoad(vm);
    ASSERT_TRUE(loaded.Ok()) << loaded.error;
}

JavaVM* JvmEnvironment::VM() { return vm; }

std::string JvmEnvironment::TakeOutput()
{
    std::lock_guard lock(outputLock);
    std::string taken;
    // The swap empties the buffer, so the next take starts from nothing.
    taken.swap(output);
    return taken;
}

JavaHost::JavaHost(std::shared_ptr<AndroidJavaBridge> bridge)
{
    const base::Result<std::shared_ptr<JavaClass>> found = bridge->FindClass("com.util.TestHost");
    EXPECT_TRUE(found.Ok()) << found.error;
    // A missing class fails the test but leaves a null host, which Call turns into a failure
    // result instead of dereferencing it.
    host = found.Ok() ? *found.value : nullptr;
}

JavaResult JavaHost::Call(const std::string& method, JavaReturn returns, const std::vector<JavaArg>& args)
{
    JavaResult result = host ? host->CallStatic(method, returns, args) : JavaResult::Failure("no test host");
    EXPECT_TRUE(result.ok) << method << ": " << result.error;
    return result;
}

void JavaHost::Reset() { Call("reset", JavaReturn::Void, {}); }

std::string JavaHost::TakeCalls() { return Call("takeCalls", JavaReturn::String, {}).text; }

void JavaHost::Set(const std::string& key, const std::string& value) { Call("set", JavaReturn::Void, {key, value}); }

void JavaHost::Script(const std::string& method, const std::string& mode, const std::string& answer)
{
    Call("script", JavaReturn::Void, {method, mode, answer});
}

void JavaHost::ReleaseLaterAndJoin()
{
    // Release comes first: the join waits for the thread that the release lets go.
    Call("releaseLater", JavaReturn::Void, {});
    Call("joinLater", JavaReturn::Void, {});
}

void JavaHost::Send(const std::string& objectName, const std::string& methodName, const std::string& text)
{
    Call("send", JavaReturn::Void, {objectName, methodName, text});
}

} // namespace KorvelSDK::Testing

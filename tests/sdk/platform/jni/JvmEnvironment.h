#pragma once

#include <jni.h>

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "sdk/platform/android/AndroidJavaBridge.h"

namespace KorvelSDK::Testing
{

/// The one Java VM of this test binary: created before the first test with the host's test classes on
/// its class path and checked JNI on, the SDK's message entry registered, and never destroyed (a
/// process can create only one VM, and it keeps its memory to the end by design).
class JvmEnvironment : public ::testing::Environment
{
public:
    void SetUp() override;

    static JavaVM* VM();
    /// What the VM printed since the last call (checked-JNI warnings land here).
    static std::string TakeOutput();
};

/// The test host (com.util.TestHost) driven through the SDK's own JNI bridge.
class JavaHost
{
public:
    explicit JavaHost(std::shared_ptr<AndroidJavaBridge> bridge);

    void Reset();
    /// The calls the host saw since the last take, one per line ("callPay(2200)").
    std::string TakeCalls();
    /// A value the host's lookups return (key "channel", "loginData", "header", or a getValue2 key).
    void Set(const std::string& key, const std::string& value);
    /// How the host answers `method`: "now", "twice", "later", "never", "throw" or "deny".
    void Script(const std::string& method, const std::string& mode, const std::string& answer = {});
    /// Sends the held ("later") answers from a Java thread of the host's and waits for it to finish.
    void ReleaseLaterAndJoin();
    /// Sends one message from Java at once.
    void Send(const std::string& objectName, const std::string& methodName, const std::string& text);

private:
    JavaResult Call(const std::string& method, JavaReturn returns, const std::vector<JavaArg>& args);

    std::shared_ptr<JavaClass> host;
};

} // namespace KorvelSDK::Testing

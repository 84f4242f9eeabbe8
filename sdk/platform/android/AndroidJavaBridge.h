#pragma once

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "base/Result.h"

namespace KorvelSDK
{

/// One argument of a static Java call: boolean, int, float or String, in the Java method's order.
using JavaArg = std::variant<bool, int, float, std::string>;

/// What a static Java method gives back.
enum class JavaReturn
{
    Void,
    Bool,
    String,
};

/// The outcome of one static Java call. A failed call (no such class or method, a thrown exception)
/// has `ok` false and the Java side's description in `error`; its values are empty.
struct JavaResult
{
    bool ok = false;
    std::string error;
    bool flag = false;
    std::string text;

    static JavaResult Failure(std::string message)
    {
        JavaResult result;
        result.error = std::move(message);
        return result;
    }
};

/// A handle on one Java class of the host application, through which its static methods are called.
/// Main thread only.
class JavaClass
{
public:
    virtual ~JavaClass() = default;

    /// Calls the static method `method` with `args` (its signature follows from the argument types and
    /// `returns`). Never throws: every failure on the Java side comes back as a failed result.
    virtual JavaResult CallStatic(const std::string& method, JavaReturn returns, const std::vector<JavaArg>& args) = 0;
};

/// The native layer as the Android component sees it: classes looked up by name. The JNI implementation
/// lives in sdk/platform/jni; everything above this interface is plain C++ (and testable without a VM).
class AndroidJavaBridge
{
public:
    virtual ~AndroidJavaBridge() = default;

    /// The class of that dotted name ("com.util.JsUtil"), never null, or the reason the host has none.
    virtual base::Result<std::shared_ptr<JavaClass>> FindClass(const std::string& dottedName) = 0;

    /// The bridge onto this process's VM, installed once when the VM loaded the library (JniRuntime);
    /// null in a process without one. It belongs to the process: sessions come and go above it.
    static std::shared_ptr<AndroidJavaBridge> ProcessBridge() { return processBridge; }
    static void SetProcessBridge(std::shared_ptr<AndroidJavaBridge> bridge) { processBridge = std::move(bridge); }

private:
    static inline std::shared_ptr<AndroidJavaBridge> processBridge;
};

} // namespace KorvelSDK

#pragma once

#include <string>

namespace KorvelSDK
{

/// The one way in for the host application's answers: a message (object name, method name, text)
/// posted from any thread reaches the NativeMessageReceiver on the scene object of that name on the
/// main thread, during the next frame. A message for an object that does not exist (yet or any more)
/// is logged and dropped.
class NativeMessages
{
public:
    /// Any thread. Copies the message and queues it with RoutineManager::ExecuteOnMainThread.
    static void Post(std::string objectName, std::string methodName, std::string text);
    /// Main thread: hands the message to the receiver now. Post is the entry for native code.
    static void Deliver(const std::string& objectName, const std::string& methodName, const std::string& text);
};

} // namespace KorvelSDK

#include "sdk/platform/common/NativeMessages.h"
#include "sdk/platform/ios/iOSHost.h"

extern "C" void kv_ios_send_message(const char* object_name, const char* method_name, const char* message)
{
    try
    {
        KorvelSDK::NativeMessages::Post(object_name ? object_name : "", method_name ? method_name : "",
                                        message ? message : "");
    }
    catch (...)
    {
        // No C++ exception may cross into the host; out of memory loses this one message.
    }
}

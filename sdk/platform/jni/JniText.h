#pragma once

#include <jni.h>

#include <string>
#include <string_view>

namespace KorvelSDK
{

/// Moves text between our UTF-8 and Java strings. It goes through UTF-16 (NewString, GetStringRegion)
/// rather than the JNI "UTF" calls, whose modified UTF-8 differs from UTF-8 for characters outside the
/// basic plane (emoji in a player name) and which Android's checked JNI aborts on. Malformed input
/// becomes U+FFFD instead of failing.
class JniText
{
public:
    /// A new local Java string; null only when the VM is out of memory (an exception is then pending).
    static jstring ToJava(JNIEnv* env, std::string_view utf8);
    /// The UTF-8 text of a Java string; empty for null.
    static std::string FromJava(JNIEnv* env, jstring text);

    static std::u16string Utf8ToUtf16(std::string_view utf8);
    static std::string Utf16ToUtf8(std::u16string_view utf16);
};

} // namespace KorvelSDK

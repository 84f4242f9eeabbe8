/*
 * Converts text between UTF-8 and Java strings by way of code points. ToJava runs Utf8ToUtf16 and
 * hands the units to NewString; FromJava copies the units out of the Java string and runs
 * Utf16ToUtf8. DecodeUtf8 and AppendUtf8 do the byte work for the two directions. Nothing is kept
 * between calls.
 */
#include "sdk/platform/jni/JniText.h"


namespace KorvelSDK
{
namespace
{
constexpr char32_t REPLACEMENT = 0xFFFD;

// Decodes one code point at `i` and advances past it; a malformed sequence yields U+FFFD and skips a byte.
char32_t DecodeUtf8(std::string_view s, std::size_t& i)
{
    // char may be signed; without the cast a byte such as 0xC3 could turn negative.
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = byte(i);
    int length = 0;
    char32_t cp = 0;
    char32_t minimum = 0;
    if (lead < 0x80)
    {
        ++i;
        return lead;
    }
    // The lead byte gives the length, its own payload bits and the smallest code point that needs
    // that length. For C3 A9 that is length 2 and payload 3, and the loop then makes (3 << 6) |
    // 0x29 = U+00E9.
    if ((lead & 0xE0) == 0xC0)
        length = 2, cp = lead & 0x1F, minimum = 0x80;
    else if ((lead & 0xF0) == 0xE0)
        length = 3, cp = lead & 0x0F, minimum = 0x800;
    else if ((lead & 0xF8) == 0xF0)
        length = 4, cp = lead & 0x07, minimum = 0x10000;
    else
    {
        ++i;
        return REPLACEMENT;
    }
    // Must come before the loop, which reads up to length - 1 bytes past the lead.
    if (i + length > s.size())
    {
        ++i;
        return REPLACEMENT;
    }
    for (int k = 1; k < length; ++k)
    {
        if ((byte(i + k) & 0xC0) != 0x80)
        {
            // Only the lead is skipped, so the byte that broke the sequence is decoded afresh: C3
            // 41 gives U+FFFD and then "A".
            ++i;
            return REPLACEMENT;
        }
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
    {
        ++i;
        return REPLACEMENT;
    }
    i += length;
    return cp;
}

// Expects a code point up to U+10FFFF and does not look for surrogates; Utf16ToUtf8 replaces lone
// ones before calling.
void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80)
        out.push_back(static_cast<char>(cp));
    else if (cp < 0x800)
    {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
    else if (cp < 0x10000)
    {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
    else
    {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}
} // namespace

std::u16string JniText::Utf8ToUtf16(std::string_view utf8)
{
    std::u16string out;
    // Enough for the whole result: no sequence yields more units than it has bytes.
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();)
    {
        const char32_t cp = DecodeUtf8(utf8, i);
        if (cp < 0x10000)
            out.push_back(static_cast<char16_t>(cp));
        else
        {
            // Above the basic plane a code point becomes a surrogate pair. U+1F600 less 0x10000 is
            // 0xF600, which splits into 0x3D and 0x200, giving D83D DE00.
            out.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
        }
    }
    return out;
}

std::string JniText::Utf16ToUtf8(std::u16string_view utf16)
{
    std::string out;
    out.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i)
    {
        const char16_t unit = utf16[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF)
        {
            AppendUtf8(out, 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (utf16[i + 1] - 0xDC00));
            // The low half was used up together with the high one.
            ++i;
        }
        else if (unit >= 0xD800 && unit <= 0xDFFF)
            AppendUtf8(out, REPLACEMENT); // a lone surrogate
        else
            AppendUtf8(out, unit);
    }
    return out;
}

jstring JniText::ToJava(JNIEnv* env, std::string_view utf8)
{
    const std::u16string units = Utf8ToUtf16(utf8);
    static_assert(sizeof(jchar) == sizeof(char16_t));
    // The length is passed along, so a U+0000 inside the text does not end it.
    return env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
}

std::string JniText::FromJava(JNIEnv* env, jstring text)
{
    if (!text)
        return {};
    // Counted in UTF-16 units, the same measure GetStringRegion takes, so the copy fills the
    // buffer exactly.
    const jsize length = env->GetStringLength(text);
    std::u16string units(static_cast<std::size_t>(length), u'\0');
    env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(units.data()));
    return Utf16ToUtf8(units);
}

} // namespace KorvelSDK

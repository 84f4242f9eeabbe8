// Feeds arbitrary bytes to the Base64, gzip and Brotli decoders and to the log masking: none may crash
// or overrun, decoded output never passes the cap, and strict Base64 accepts only canonical text.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/Log.h"
#include "base/codec/Base64.h"
#include "base/codec/Ecryption.h"
#include "framework/core/utility/LogRedaction.h"

using KorvelFramework::Utility::Base64;
using KorvelFramework::Utility::Ecryption;
using KorvelFramework::Utility::LogRedaction;

namespace
{
constexpr std::size_t CAP = 1u << 20;
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    base::Log::SetEnabled(false);
    Ecryption::MaxDecompressedBytes = CAP;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> bytes(data, size);
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    std::vector<std::uint8_t> decoded;
    if (Base64::TryDecode(text, decoded) && Base64::Encode(decoded) != text)
        __builtin_trap(); // only canonical text decodes

    if (Ecryption::GzipDecrypt(bytes).size() > CAP || Ecryption::GzipDecrypt(text).size() > CAP)
        __builtin_trap();
    std::string out;
    if (Ecryption::TryBrotliDecode(bytes, out, CAP) && out.size() > CAP)
        __builtin_trap();
    if (Ecryption::DecompressBrotliString(text).size() > CAP)
        __builtin_trap();

    (void)LogRedaction::Redact(text);
    return 0;
}

#pragma once

#include <cstdint>

namespace KorvelSDK::DataStruct
{

/// The rule of cloud-archive versions, the same on the device and on the server. A version lives in
/// [0, MAX], so that the version after it (MAX + 1) still fits the `int` of the login record and of
/// "Kv_DataVersion". An upload names the version the device's archive is at; the server refuses one
/// below the version it holds with CONFLICT (the device downloads first), takes any other and answers
/// the uploaded version + 1.
struct ArchiveVersion
{
    static constexpr std::int64_t MAX = 2147483646;
    /// Envelope code of an upload refused because the server holds a newer archive.
    static constexpr int CONFLICT = 409;
    static constexpr const char* CONFLICT_MESSAGE = "archive is newer on the server";

    static constexpr bool InRange(std::int64_t version) { return version >= 0 && version <= MAX; }
};

} // namespace KorvelSDK::DataStruct

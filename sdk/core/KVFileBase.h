#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace KorvelSDK
{

/// File access over the application's persistent data folder, handed out as KV::File(). Paths are
/// used as given; callers build them from GetRootDirectory(). File-system errors never escape: the
/// synchronous operations log one line and answer false or empty, ReadAsync calls `fail`.
class KVFileBase
{
public:
    using TextCallback = std::function<void(const std::string& text)>;
    using BytesCallback = std::function<void(const std::vector<std::uint8_t>& bytes)>;

    virtual ~KVFileBase() = default;

    /// Replaces the file with the text, atomically (a crash leaves the old file or the new one).
    bool Save(const std::string& path, const std::string& text);
    /// Replaces the file with the bytes, atomically.
    bool Save(const std::string& path, const std::vector<std::uint8_t>& bytes);
    /// The whole file as text; empty (and logged) when it cannot be read.
    std::string Read(const std::string& path);
    /// Reads the whole file and hands it to `suc` on a later frame; `fail` gets the error text.
    void ReadAsync(const std::string& path, TextCallback suc, TextCallback fail);
    /// ReadAsync with the file's bytes.
    void ReadAsync(const std::string& path, BytesCallback suc, TextCallback fail);
    /// The whole file; empty (and logged) when it cannot be read.
    std::vector<std::uint8_t> ReadAllBytes(const std::string& path);
    bool ExistsFile(const std::string& path);
    /// Deletes the file; false (and logged) when it exists and cannot be deleted.
    bool DeleteFile(const std::string& path);
    /// The application's persistent data folder (the save folder).
    std::string GetRootDirectory();
    bool ExistsDirectory(const std::string& path);
    /// Deletes the folder with everything in it; false (and logged) on failure.
    bool DeleteDirectory(const std::string& path);
    /// Creates the folder and its missing parents; false (and logged) on failure.
    bool CreateDirectory(const std::string& path);
};

} // namespace KorvelSDK

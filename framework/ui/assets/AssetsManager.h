#pragma once

#include <functional>
#include <memory>
#include <string>

#include "framework/core/RoutineHandle.h"
#include "framework/ui/assets/LoadWebFileResult.h"

namespace KorvelFramework
{

/// Fetches whole files: from a web address through the HTTP client, or from the read-only
/// streaming-assets folder (a "file://" address or a plain path). The answer always comes on a later
/// frame, on the main thread, and a failed download still answers, with success false.
class AssetsManager
{
public:
    using FileCallback = std::function<void(const LoadWebFileResult& result)>;

    /// The process-wide manager; made on first use (logs "AssetsManager init").
    static AssetsManager& Instance();
    /// Destroys the manager; downloads under way still answer.
    static void Shutdown();

    /// The streaming-assets folder (the data folder's "StreamingAssets"), ending in "/".
    static std::string GetStreamingAssetsPath();
    /// A file below the streaming-assets folder.
    static std::string GetStreamingAssetsPath(const std::string& path);

    /// Downloads with a fresh result (time-out 5 s) and hands it to `cb`.
    RoutineHandle LoadWebFile(const std::string& url, FileCallback cb);
    /// Downloads into the caller's result (its own time-out and progress action) and hands it to `cb`.
    RoutineHandle LoadWebFile(const std::string& url, std::shared_ptr<LoadWebFileResult> fileResult, FileCallback cb);

    AssetsManager(const AssetsManager&) = delete;
    AssetsManager& operator=(const AssetsManager&) = delete;

private:
    AssetsManager();

    static inline std::unique_ptr<AssetsManager> instance;
};

} // namespace KorvelFramework

#include "framework/ui/assets/AssetsManager.h"

#include "base/Files.h"
#include "engine/core/Paths.h"
#include "framework/core/http/HttpManager.h"
#include "framework/core/utility/Debug.h"
#include "framework/ui/routine/RoutineManager.h"

namespace KorvelFramework
{
namespace
{
constexpr const char* FILE_SCHEME = "file://";

// A backward search from position 0 can match only at the very start, which makes rfind a prefix
// test.
bool IsWebAddress(const std::string& url) { return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0; }

// Fills the result before calling out, so the progress action and `cb` both find it complete.
// Progress ends at 1 on failure too, so `success` alone tells the outcome; after a failed download
// `data` and `text` hold the text HttpManager passed.
void Finish(const std::shared_ptr<LoadWebFileResult>& result, const AssetsManager::FileCallback& cb, bool success,
            std::vector<std::uint8_t> bytes)
{
    result->success = success;
    result->data = std::move(bytes);
    result->text.assign(result->data.begin(), result->data.end());
    result->progress = 1.0f;
    if (result->onProgressChange)
        result->onProgressChange(result->progress);
    if (cb)
        cb(*result);
}
} // namespace

AssetsManager& AssetsManager::Instance()
{
    if (!instance)
        instance.reset(new AssetsManager());
    return *instance;
}

void AssetsManager::Shutdown() { instance.reset(); }

AssetsManager::AssetsManager() { Utility::Debug::LogFM("AssetsManager init"); }

std::string AssetsManager::GetStreamingAssetsPath() { return engine::Paths::DataPath() + "/StreamingAssets/"; }

std::string AssetsManager::GetStreamingAssetsPath(const std::string& path) { return GetStreamingAssetsPath() + path; }

RoutineHandle AssetsManager::LoadWebFile(const std::string& url, FileCallback cb)
{
    return LoadWebFile(url, std::make_shared<LoadWebFileResult>(), std::move(cb));
}

RoutineHandle AssetsManager::LoadWebFile(const std::string& url, std::shared_ptr<LoadWebFileResult> fileResult,
                                         FileCallback cb)
{
    if (!fileResult)
        fileResult = std::make_shared<LoadWebFileResult>();
    Utility::Debug::LogFM("+++++++++TimeOut:" + std::to_string(fileResult->timeout));
    if (IsWebAddress(url))
    {
        return HttpManager::Instance().Get(
            url, HttpManager::BytesCallback([fileResult, cb](const std::vector<std::uint8_t>& bytes) { Finish(fileResult, cb, true, bytes); }),
            HttpManager::TextCallback([fileResult, cb](const std::string& text) {
                Finish(fileResult, cb, false, std::vector<std::uint8_t>(text.begin(), text.end()));
            }),
            std::nullopt, 1, fileResult->timeout);
    }
    // A local file: read on the next frame, so every answer comes later, as a download's would.
    const std::string path = url.rfind(FILE_SCHEME, 0) == 0 ? url.substr(std::string(FILE_SCHEME).size()) : url;
    return RoutineManager::Instance().Delay(0.0f, [fileResult, cb, path] {
        std::optional<std::vector<std::uint8_t>> bytes = base::Files::ReadBytes(path);
        Finish(fileResult, cb, bytes.has_value(), bytes ? std::move(*bytes) : std::vector<std::uint8_t>{});
    });
}

} // namespace KorvelFramework

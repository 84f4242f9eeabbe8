/*
 * Answers a picture request from the nearest place that has it: the in-memory list, then the file
 * kept on disk, then the network. The GetTexture overloads with a callback all end in the one
 * taking an owner, which packs the call into a shared Request; ReadDisk falls back to Download
 * when the stored copy is unusable, and both hand over through Deliver. A texture is listed in
 * memory under the address it was loaded from, so web and disk loads have different keys. Pending
 * steps capture the loader itself, which must outlive them.
 */
#include "framework/ui/assets/ImageLoder.h"

#include <algorithm>
#include <cctype>

#include "base/Files.h"
#include "base/StoredFile.h"
#include "base/codec/Ecryption.h"
#include "engine/core/Paths.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "framework/core/http/HttpManager.h"
#include "framework/core/utility/Debug.h"
#include "framework/ui/routine/RoutineManager.h"

namespace KorvelFramework
{
namespace
{
constexpr const char* FILE_SCHEME = "file://";

// The extension after the last "." of the address's last path segment (query and fragment left out),
// when it is one of the picture kinds; empty otherwise.
std::string KeptExtension(const std::string& url)
{
    // The query and fragment are cut off first, so a slash or dot in them cannot be mistaken for
    // part of the path: a/pic.PNG?v=1.5 yields .PNG, while a.b/pic yields nothing because its dot
    // is outside the last segment.
    const std::string path = url.substr(0, url.find_first_of("?#"));
    const std::size_t slash = path.find_last_of('/');
    const std::string segment = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::size_t dot = segment.find_last_of('.');
    if (dot == std::string::npos)
        return {};
    const std::string extension = segment.substr(dot + 1);
    std::string lower = extension;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    if (lower != "png" && lower != "jpg" && lower != "jpeg")
        return {};
    return "." + extension;
}
} // namespace

// What one fetch carries across its asynchronous steps; the lambdas share ownership, so it lives
// until the last of them is gone.
struct ImageLoder::Request
{
    std::string url;
    std::string diskPath;
    bool cacheToMemory = true;
    bool cacheToLocal = true;
    // Tells a request made without an owner from one whose owner has died, since only the second
    // must stay unanswered.
    bool hasOwner = false;
    engine::Ref<engine::Object> owner;
    TextureUrlCallback callback;
};

std::string ImageLoder::CacheFileName(const std::string& url)
{
    return Utility::Ecryption::MD5HashString(url) + KeptExtension(url);
}

std::string ImageLoder::GetPath(const std::string& url) const
{
    const std::string folder = base::Files::Join(engine::Paths::PersistentDataPath(), CACHE_FOLDER);
    if (!base::Files::Exists(folder))
        base::Files::CreateDirectories(folder);
    return base::Files::Join(folder, CacheFileName(url));
}

std::string ImageLoder::GetCahePath(const std::string& url) const { return FILE_SCHEME + GetPath(url); }

void ImageLoder::GetTexture(const std::string& url, TextureCallback callback, bool cacheToMemory, bool cacheToLocal)
{
    GetTexture(url, nullptr,
               TextureUrlCallback([callback = std::move(callback)](const std::shared_ptr<engine::Texture>& texture,
                                                                    const std::string&) {
                   if (callback)
                       callback(texture);
               }),
               cacheToMemory, cacheToLocal);
}

void ImageLoder::GetTexture(const std::string& url, TextureUrlCallback callback, bool cacheToMemory, bool cacheToLocal)
{
    GetTexture(url, nullptr, std::move(callback), cacheToMemory, cacheToLocal);
}

void ImageLoder::GetTexture(const std::string& url, const engine::Object* owner, TextureUrlCallback callback,
                            bool cacheToMemory, bool cacheToLocal)
{
    auto request = std::make_shared<Request>();
    request->url = url;
    request->cacheToMemory = cacheToMemory;
    request->cacheToLocal = cacheToLocal;
    request->hasOwner = owner != nullptr;
    request->owner = engine::Ref<engine::Object>(const_cast<engine::Object*>(owner));
    request->callback = std::move(callback);
    // A hit here runs the callback before this function returns, and before GetPath has touched
    // the disk.
    if (std::shared_ptr<engine::Texture> hit = GetTexture(url))
    {
        Deliver(*request, hit, url);
        return;
    }
    request->diskPath = GetPath(url);
    const std::string diskUrl = FILE_SCHEME + request->diskPath;
    // An earlier disk read stored its texture under the file address, so the lookup by web address
    // cannot find it. This check does not depend on cacheToLocal.
    if (std::shared_ptr<engine::Texture> hit = GetTexture(diskUrl))
    {
        Deliver(*request, hit, diskUrl);
        return;
    }
    // Without cacheToLocal an existing disk copy is passed over too, not just left unwritten.
    if (cacheToLocal && base::Files::Exists(request->diskPath))
        ReadDisk(std::move(request));
    else
        Download(std::move(request));
}

void ImageLoder::ReadDisk(std::shared_ptr<Request> request)
{
    // On the next frame, as a download would answer; a copy that does not decode is thrown away and
    // the picture fetched again.
    RoutineManager::Instance().Delay(0.0f, [this, request] {
        const std::string diskUrl = FILE_SCHEME + request->diskPath;
        const base::StoredFile file = base::StoredFile::Load(request->diskPath, MAX_CACHED_BYTES);
        if (file.Refused())
        {
            const std::string aside = base::StoredFile::KeepAside(request->diskPath);
            Utility::Debug::LogWarning("ImageLoder: the cached copy " + request->diskPath + " of " + request->url +
                                       " is not used (" + file.problem + "); kept aside as " + aside +
                                       " and fetched again");
            Download(request);
            return;
        }
        std::shared_ptr<engine::Texture> texture;
        if (file.Read())
            texture = engine::Texture::FromEncoded(
                std::vector<std::uint8_t>(file.contents.begin(), file.contents.end()), diskUrl);
        if (!texture)
        {
            Utility::Debug::LogWarning("ImageLoder: the cached copy of " + request->url + " does not decode; fetched again");
            // Removed before the download, which writes a replacement only if it succeeds;
            // otherwise the bad copy would be tried again by the next request.
            base::Files::Remove(request->diskPath);
            Download(request);
            return;
        }
        if (request->cacheToMemory)
            Cache(diskUrl, texture);
        Deliver(*request, texture, diskUrl);
    });
}

void ImageLoder::Download(std::shared_ptr<Request> request)
{
    // Shared by a failed request and by bytes that do not decode; both end here, and the caller's
    // callback is not run.
    auto failed = [request](const std::string&) { Utility::Debug::LogWarning("doload image fail url:" + request->url); };
    HttpManager::Instance().Get(
        request->url, HttpManager::BytesCallback([this, request, failed](const std::vector<std::uint8_t>& bytes) {
            std::shared_ptr<engine::Texture> texture = engine::Texture::FromEncoded(bytes, request->url);
            if (!texture)
            {
                failed({});
                return;
            }
            if (request->cacheToMemory)
                Cache(request->url, texture);
            if (request->cacheToLocal)
            {
                // JPEG only for an address ending in exactly "jpg"; everything else is kept as PNG.
                const std::string extension = KeptExtension(request->url);
                const bool jpeg = extension == ".jpg";
                // The decoded image is encoded afresh, so the file does not hold the bytes that
                // were received. An empty result writes nothing, but the picture is still
                // delivered.
                const std::vector<std::uint8_t> encoded =
                    texture->GetImage().Encode(jpeg ? engine::ImageFormat::Jpeg : engine::ImageFormat::Png);
                if (!encoded.empty())
                    base::Files::WriteAtomic(request->diskPath.empty() ? GetPath(request->url) : request->diskPath,
                                               std::string_view(reinterpret_cast<const char*>(encoded.data()), encoded.size()));
            }
            // Delivery comes after both caches, so a picture whose owner has gone can still be
            // kept for the next request.
            Deliver(*request, texture, request->url);
        }),
        HttpManager::TextCallback(failed));
}

void ImageLoder::Deliver(const Request& request, const std::shared_ptr<engine::Texture>& texture,
                         const std::string& loadedUrl)
{
    // The target went while the picture was on its way: nothing to write into.
    if (request.hasOwner && !request.owner.IsAlive())
        return;
    if (request.callback)
        request.callback(texture, loadedUrl);
}

std::shared_ptr<engine::Texture> ImageLoder::GetTexture(const std::string& url) const
{
    // Entries are searched in insertion order, so the oldest wins when an address was cached
    // twice, as two overlapping downloads can do.
    for (const CacheImage& entry : allLoadsTexture)
        if (entry.url == url)
            return entry.texture;
    return nullptr;
}

std::shared_ptr<engine::Sprite> ImageLoder::GetSprite(const std::string& url) const
{
    for (const CacheImage& entry : allLoadsTexture)
        if (entry.url == url)
            return entry.sprite;
    return nullptr;
}

void ImageLoder::Cache(const std::string& url, std::shared_ptr<engine::Texture> texture)
{
    if (static_cast<int>(allLoadsTexture.size()) > _maxCacheCount)
    {
        allLoadsTexture.erase(allLoadsTexture.begin());
        return;
    }
    // Appending keeps the oldest entry at the front, where the eviction above takes it; a lookup
    // does not change the order.
    allLoadsTexture.push_back({url, std::move(texture), nullptr});
}

void ImageLoder::Clear()
{
    // Disk copies stay, and textures still held by callers live on through their shared pointers.
    allLoadsImage.clear();
    allLoadsTexture.clear();
    engine::Texture::ClearCache();
}

} // namespace KorvelFramework

#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"

namespace engine
{
class Object;
class Sprite;
class Texture;
} // namespace engine

namespace KorvelFramework
{

/// Fetches pictures by address as textures (avatars, user pictures, the agreement pages), with an
/// optional memory cache of about 50 textures and an optional disk cache in the save folder's
/// "Caches/Image/". Owned by the HTTP client (HttpManager::GetImageLoder). Main thread only.
///
/// A cached file is named by the MD5 of the address plus the extension of the address's last path
/// segment when that is png, jpg or jpeg (in any letter case, kept as written), so no part of an address
/// becomes a folder or leads out of the cache. A cached file that does not decode is deleted and the
/// picture fetched again; one that is not a regular file of the cache folder, or is larger than
/// MAX_CACHED_BYTES, is kept aside as "<name>.corrupt-<n>" (logged) and the picture fetched again. A failed fetch only logs "doload image fail url:" + the address: callers
/// must not wait for an answer.
class ImageLoder
{
public:
    /// Receives the texture.
    using TextureCallback = std::function<void(const std::shared_ptr<engine::Texture>& texture)>;
    /// Receives the texture and the address actually loaded (a "file://" address for a disk copy).
    using TextureUrlCallback =
        std::function<void(const std::shared_ptr<engine::Texture>& texture, const std::string& loadedUrl)>;

    /// A memory-cache entry.
    struct CacheImage
    {
        std::string url;
        std::shared_ptr<engine::Texture> texture;
        std::shared_ptr<engine::Sprite> sprite; ///< never set
    };

    /// The cache folder below the save folder.
    static constexpr const char* CACHE_FOLDER = "Caches/Image/";
    /// Largest cached picture read back from the disk; a screen's picture is far smaller.
    static constexpr std::uintmax_t MAX_CACHED_BYTES = 16u << 20;
    /// Memory entries kept before the oldest goes.
    static constexpr int MAX_CACHE_COUNT = 50;

    /// Fetches a picture; a memory hit answers at once, everything else on a later frame.
    void GetTexture(const std::string& url, TextureCallback callback, bool cacheToMemory = true, bool cacheToLocal = true);
    /// The same, with the address actually loaded.
    void GetTexture(const std::string& url, TextureUrlCallback callback, bool cacheToMemory, bool cacheToLocal);
    /// The same for a target that may go before the picture arrives (a screen's image): when `owner` is
    /// gone by then, the picture is cached as asked but the callback does not run.
    void GetTexture(const std::string& url, const engine::Object* owner, TextureUrlCallback callback,
                    bool cacheToMemory, bool cacheToLocal);
    /// The memory-cached texture of exactly this address, or null.
    std::shared_ptr<engine::Texture> GetTexture(const std::string& url) const;
    /// The cached entry's sprite (always null: none is stored).
    std::shared_ptr<engine::Sprite> GetSprite(const std::string& url) const;

    /// The disk-cache file of an address (the folder is made when missing).
    std::string GetPath(const std::string& url) const;
    /// "file://" + GetPath(url).
    std::string GetCahePath(const std::string& url) const;
    /// The cache file's name for an address: MD5 hex plus the kept extension (".png", ".JPG", ...).
    static std::string CacheFileName(const std::string& url);

    /// Memory-cache insertion: with more than MAX_CACHE_COUNT entries the oldest goes and this one is
    /// not added.
    void Cache(const std::string& url, std::shared_ptr<engine::Texture> texture);
    /// Empties the memory cache.
    void Clear();
    /// Entries in the memory cache.
    std::size_t CachedCount() const { return allLoadsTexture.size(); }

private:
    struct Request;
    void ReadDisk(std::shared_ptr<Request> request);
    void Download(std::shared_ptr<Request> request);
    void Deliver(const Request& request, const std::shared_ptr<engine::Texture>& texture, const std::string& loadedUrl);

    std::vector<CacheImage> allLoadsTexture;
    std::vector<std::string> allLoadsImage;
    int _maxCacheCount = MAX_CACHE_COUNT;
};

} // namespace KorvelFramework

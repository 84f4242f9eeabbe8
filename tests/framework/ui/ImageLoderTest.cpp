#include "framework/ui/assets/ImageLoder.h"

#include <httplib.h>

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

#include "base/Files.h"
#include "base/Log.h"
#include "base/codec/Ecryption.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "framework/core/http/HttpManager.h"
#include "tests/framework/ui/FrameworkUiFixture.h"

using namespace KorvelFramework;

namespace
{
/// Serves one 4 x 2 PNG at any path below /img/ and counts the requests.
class PictureServer
{
public:
    PictureServer()
    {
        const engine::Image picture = engine::Image::Blank(4, 2);
        png = picture.Encode(engine::ImageFormat::Png);
        server.Get(R"(/img/.*)", [this](const httplib::Request&, httplib::Response& res) {
            ++hits;
            res.set_content(std::string(png.begin(), png.end()), "image/png");
        });
        server.Get("/broken.png", [this](const httplib::Request&, httplib::Response& res) {
            ++hits;
            res.set_content("not a picture", "image/png");
        });
        // The system picks a free port, so runs side by side do not collide. Binding before the
        // thread starts means the port is already final when Url() is called.
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        // Wait until the server accepts requests; otherwise a short test could send its request,
        // or reach stop(), before the thread is listening.
        while (!server.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~PictureServer()
    {
        // stop() makes listen_after_bind() return, which lets join() finish. The thread must be
        // joined here, because destroying a joinable std::thread ends the process.
        server.stop();
        thread.join();
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }

    // Atomic because the handlers raise it on the server's threads while the test reads it on its
    // own.
    std::atomic<int> hits{0};

private:
    httplib::Server server;
    std::vector<std::uint8_t> png;
    int port = 0;
    std::thread thread;
};

class ImageLoderTest : public uitest::FrameworkUiFixture
{
protected:
    /// Frames for a while, for answers that must not come.
    void PumpFor(std::chrono::milliseconds time)
    {
        // The condition is nothing but a clock, so the frames keep turning for the given time
        // whatever happens in them.
        const auto until = std::chrono::steady_clock::now() + time;
        PumpUntil([&] { return std::chrono::steady_clock::now() >= until; });
    }

    std::string CacheFolder() const { return (folder / "save" / "Caches" / "Image").string(); }
};
} // namespace

TEST_F(ImageLoderTest, CacheNamesNeverLeaveTheCacheFolder)
{
    struct Case
    {
        const char* url;
        const char* extension;
    };
    // The extension comes from the last path segment, without query or fragment: "b.png?c=/d"
    // gives ".png", while the ".png" inside "?c=/../d.png" does not count. Upper case is kept, and
    // a trailing slash, a lone ".." or a type such as .gif gives no extension.
    const Case cases[] = {
        {"http://x/a/../../b.png?c=/d", ".png"},
        {"http://x/?c=/../d.png", ""},
        {"http://x/pictures/", ""},
        {"http://x/a.JPG", ".JPG"},
        {"http://x/a.jpeg#/../../etc", ".jpeg"},
        {"http://x/a.gif", ""},
        {"http://x/..", ""},
        {"http://x/a.png/", ""},
        {"file:///etc/passwd", ""},
    };
    ImageLoder loader;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.url);
        const std::string name = ImageLoder::CacheFileName(c.url);
        // The hash covers the whole URL, query included, so one path with two different queries
        // gets two cache files.
        EXPECT_EQ(name, Utility::Ecryption::MD5HashString(c.url) + c.extension);
        const std::filesystem::path path = loader.GetPath(c.url);
        // Comparing the parent folder shows that nothing from the URL, neither a slash nor "..",
        // became part of the path.
        EXPECT_EQ(path.parent_path(), std::filesystem::path(CacheFolder()));
        EXPECT_EQ(path.filename().string(), name);
        EXPECT_EQ(loader.GetCahePath(c.url), "file://" + path.string());
    }
}

TEST_F(ImageLoderTest, AFetchedPictureIsReadBackFromTheDiskCacheWithoutTheServer)
{
    // Declared outside the block because the second run needs the same URL after the server and
    // its port are gone.
    std::string url;
    {
        PictureServer server;
        url = server.Url("/img/avatar.png?size=4");
        ImageLoder loader;
        std::shared_ptr<engine::Texture> got;
        std::string loaded;
        loader.GetTexture(url, [&](const std::shared_ptr<engine::Texture>& texture, const std::string& from) {
            got = texture;
            loaded = from;
        }, true, true);
        PumpUntil([&] { return got != nullptr; });
        ASSERT_NE(got, nullptr);
        EXPECT_EQ(got->GetWidth(), 4);
        EXPECT_EQ(loaded, url);
        EXPECT_TRUE(base::Files::Exists(loader.GetPath(url)));
        // Asked again, memory answers at once, without a second request.
        bool atOnce = false;
        // The flag is checked without pumping a frame, so a picture held in memory must call back
        // before GetTexture returns.
        loader.GetTexture(url, [&](const std::shared_ptr<engine::Texture>&) { atOnce = true; });
        EXPECT_TRUE(atOnce);
        EXPECT_EQ(server.hits, 1);
    }
    // A second run: a new loader, no server.
    ImageLoder again;
    std::shared_ptr<engine::Texture> got;
    std::string loaded;
    // The new loader starts with an empty memory cache and nothing listens on the port any more,
    // so the disk copy is the one source left.
    again.GetTexture(url, [&](const std::shared_ptr<engine::Texture>& texture, const std::string& from) {
        got = texture;
        loaded = from;
    }, true, true);
    PumpUntil([&] { return got != nullptr; });
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->GetHeight(), 2);
    EXPECT_EQ(loaded, again.GetCahePath(url));
}

TEST_F(ImageLoderTest, ACachedCopyThatDoesNotDecodeIsDeletedAndFetchedAgain)
{
    PictureServer server;
    const std::string url = server.Url("/img/page_1.jpg");
    ImageLoder loader;
    // Plant an undecodable file at the exact path the loader will look up, before it is asked for
    // the picture.
    ASSERT_TRUE(base::Files::WriteAtomic(loader.GetPath(url), "half a picture"));
    std::shared_ptr<engine::Texture> got;
    std::string loaded;
    // The last two flags are memory cache and disk cache: here memory is off and disk is on, so
    // the planted file is what the loader meets first.
    loader.GetTexture(url, [&](const std::shared_ptr<engine::Texture>& texture, const std::string& from) {
        got = texture;
        loaded = from;
    }, false, true);
    PumpUntil([&] { return got != nullptr; });
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(loaded, url) << "fetched from the server";
    EXPECT_EQ(server.hits, 1);
    const auto rewritten = base::Files::ReadBytes(loader.GetPath(url));
    ASSERT_TRUE(rewritten.has_value());
    // The file must hold a real picture again, not the planted text. The URL ends in .jpg while
    // the server sends PNG data, so decoding does not rely on the extension.
    EXPECT_TRUE(engine::Image::Decode(rewritten->data(), rewritten->size(), "cache").has_value());
}

// A cache file that is not a picture file of the cache folder is never read: a link to a device, a
// FIFO or one past the limit is kept aside, said, and the picture fetched again.
TEST_F(ImageLoderTest, ACachedCopyThatIsNotAFileOfTheCacheIsKeptAsideAndFetchedAgain)
{
    // One way to spoil the cache path: make() puts the object there, and said is the part of the
    // log line that must explain the refusal.
    struct Row
    {
        const char* name;
        void (*make)(const std::string& path);
        const char* said;
    };
    // Reading /dev/zero would never reach an end, and opening a FIFO for reading blocks until a
    // writer appears, so the loader has to judge the file before reading it.
    const Row rows[] = {
        {"link to a device", [](const std::string& path) { std::filesystem::create_symlink("/dev/zero", path); },
         "it is a link that leads out of its folder (to /dev/zero)"},
        {"FIFO", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); },
         "it is not a regular file but a FIFO"},
        {"past the limit",
         [](const std::string& path) {
             // One byte past the limit, 16777216 + 1 = 16777217, is the smallest size that must be
             // refused.
             ASSERT_TRUE(base::Files::WriteAtomic(path, std::string(ImageLoder::MAX_CACHED_BYTES + 1, 'x')));
         },
         "it is 16777217 bytes, more than the 16777216 bytes this file may be"},
    };
    PictureServer server;
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        // The server is shared by the rows, so its counter is compared with the value before this
        // row.
        const int hits = server.hits;
        // The row's position in the array gives it its own URL, such as /img/0.png, and so its own
        // cache file.
        const std::string url = server.Url(std::string("/img/") + std::to_string(&row - rows) + ".png");
        ImageLoder loader;
        const std::string path = loader.GetPath(url);
        row.make(path);
        base::LogCapture log;
        std::shared_ptr<engine::Texture> got;
        loader.GetTexture(url, [&](const std::shared_ptr<engine::Texture>& texture) { got = texture; }, false, true);
        PumpUntil([&] { return got != nullptr; });
        ASSERT_NE(got, nullptr);
        EXPECT_EQ(server.hits, hits + 1);
        // symlink_status does not follow links, so a link still lying at the path would fail here,
        // and the check below sees the moved link itself.
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(path))) << "cached afresh";
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(path + ".corrupt-1"))) << "kept aside";
        // Path and reason must stand in the same log line; two separate lines would not tell which
        // file was refused.
        const bool said = std::any_of(log.Lines().begin(), log.Lines().end(), [&](const std::string& text) {
            return text.find(path) != std::string::npos && text.find(row.said) != std::string::npos;
        });
        EXPECT_TRUE(said) << row.said;
    }
}

TEST_F(ImageLoderTest, APictureForATargetThatIsGoneIsDropped)
{
    PictureServer server;
    ImageLoder loader;
    engine::SceneObject* page = engine::SceneObject::Create("Page");
    int answers = 0;
    loader.GetTexture(server.Url("/img/late.png"), page,
                      [&](const std::shared_ptr<engine::Texture>&, const std::string&) { ++answers; }, true, false);
    // No frame runs between the request and this call, so the target is gone before the picture is
    // handled.
    engine::SceneObject::Destroy(page);
    Frames(1);
    // The callback must stay silent, so the growing memory cache is the sign that the picture
    // arrived.
    PumpUntil([&] { return loader.CachedCount() == 1; });
    EXPECT_EQ(loader.CachedCount(), 1u) << "the picture arrived and was cached";
    EXPECT_EQ(answers, 0);
}

TEST_F(ImageLoderTest, AFailedFetchOnlyWarns)
{
    PictureServer server;
    ImageLoder loader;
    base::LogCapture capture;
    int answers = 0;
    // Two kinds of failure: this path answers with a body that is no picture, the next has no
    // handler, so the server replies 404.
    loader.GetTexture(server.Url("/broken.png"), [&](const std::shared_ptr<engine::Texture>&) { ++answers; });
    loader.GetTexture(server.Url("/nothing-here.png"), [&](const std::shared_ptr<engine::Texture>&) { ++answers; });
    PumpUntil([&] { return server.hits >= 2 && capture.Contains("nothing-here"); });
    // Keep the frames turning a little longer, so that a late callback would still be counted.
    PumpFor(std::chrono::milliseconds(50));
    EXPECT_EQ(answers, 0);
    EXPECT_TRUE(capture.Contains("KV.doload image fail url:" + server.Url("/broken.png")));
    EXPECT_FALSE(base::Files::Exists(loader.GetPath(server.Url("/broken.png"))));
}

TEST_F(ImageLoderTest, TheMemoryCacheDropsItsOldestPastFiftyEntries)
{
    ImageLoder loader;
    auto texture = std::make_shared<engine::Texture>(1, 1);
    for (int i = 1; i <= 51; ++i)
        loader.Cache("u" + std::to_string(i), texture);
    EXPECT_EQ(loader.CachedCount(), 51u);
    // This call finds 51 entries, more than 50, so it drops the oldest, u1, and does not store
    // u52: 51 - 1 = 50. The next call finds 50 and stores u53.
    loader.Cache("u52", texture);
    EXPECT_EQ(loader.CachedCount(), 50u);
    EXPECT_EQ(loader.GetTexture("u1"), nullptr);
    EXPECT_EQ(loader.GetTexture("u52"), nullptr);
    loader.Cache("u53", texture);
    EXPECT_NE(loader.GetTexture("u53"), nullptr);
    EXPECT_EQ(&HttpManager::Instance().GetImageLoder(), &HttpManager::Instance().GetImageLoder());
}

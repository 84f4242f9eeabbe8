#pragma once

#include <memory>
#include <string>

#include <curl/curl.h>

#include "engine/core/SharedLibrary.h"

namespace KorvelFramework
{

/// libcurl opened at run time, on the first request rather than at the program's start: the library
/// and the TLS, name and compression libraries it brings cost several megabytes of memory, which a run
/// that sends nothing (no server configured) never needs. The entry points CurlTransport calls.
class CurlLibrary
{
public:
    /// The library as the system installs it.
    static constexpr const char* DEFAULT_NAME = "libcurl.so.4";

    /// Opens the library and finds its entry points; null, with the reason in `error`, when it cannot.
    static std::unique_ptr<CurlLibrary> Open(const std::string& name, std::string& error);
    ~CurlLibrary();
    CurlLibrary(const CurlLibrary&) = delete;
    CurlLibrary& operator=(const CurlLibrary&) = delete;

    decltype(&curl_global_init) globalInit = nullptr;
    decltype(&curl_multi_init) multiInit = nullptr;
    decltype(&curl_multi_cleanup) multiCleanup = nullptr;
    decltype(&curl_multi_add_handle) multiAddHandle = nullptr;
    decltype(&curl_multi_remove_handle) multiRemoveHandle = nullptr;
    decltype(&curl_multi_perform) multiPerform = nullptr;
    decltype(&curl_multi_info_read) multiInfoRead = nullptr;
    decltype(&curl_easy_init) easyInit = nullptr;
    decltype(&curl_easy_setopt) easySetopt = nullptr;
    decltype(&curl_easy_getinfo) easyGetinfo = nullptr;
    decltype(&curl_easy_cleanup) easyCleanup = nullptr;
    decltype(&curl_easy_strerror) easyStrerror = nullptr;
    decltype(&curl_slist_append) slistAppend = nullptr;
    decltype(&curl_slist_free_all) slistFreeAll = nullptr;

private:
    CurlLibrary() = default;

    std::unique_ptr<engine::SharedLibrary> shared;
};

} // namespace KorvelFramework

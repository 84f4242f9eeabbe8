#include "framework/core/http/desktop/CurlLibrary.h"

#include <dlfcn.h>

namespace KorvelFramework
{
namespace
{
template <class F>
bool Find(void* handle, const char* symbol, F& entry, std::string& error)
{
    entry = reinterpret_cast<F>(dlsym(handle, symbol));
    if (!entry && error.empty())
        error = std::string("it has no ") + symbol;
    return entry != nullptr;
}
} // namespace

std::unique_ptr<CurlLibrary> CurlLibrary::Open(const std::string& name, std::string& error)
{
    error.clear();
    // Never unloaded once opened: its TLS library sets itself up once per process, and a game that
    // sent a request is likely to send another.
    void* handle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!handle)
    {
        const char* reason = dlerror();
        error = reason ? reason : "it could not be opened";
        return nullptr;
    }
    std::unique_ptr<CurlLibrary> library(new CurlLibrary());
    library->handle = handle;
    bool found = Find(handle, "curl_global_init", library->globalInit, error);
    found &= Find(handle, "curl_multi_init", library->multiInit, error);
    found &= Find(handle, "curl_multi_cleanup", library->multiCleanup, error);
    found &= Find(handle, "curl_multi_add_handle", library->multiAddHandle, error);
    found &= Find(handle, "curl_multi_remove_handle", library->multiRemoveHandle, error);
    found &= Find(handle, "curl_multi_perform", library->multiPerform, error);
    found &= Find(handle, "curl_multi_info_read", library->multiInfoRead, error);
    found &= Find(handle, "curl_easy_init", library->easyInit, error);
    found &= Find(handle, "curl_easy_setopt", library->easySetopt, error);
    found &= Find(handle, "curl_easy_getinfo", library->easyGetinfo, error);
    found &= Find(handle, "curl_easy_cleanup", library->easyCleanup, error);
    found &= Find(handle, "curl_easy_strerror", library->easyStrerror, error);
    found &= Find(handle, "curl_slist_append", library->slistAppend, error);
    found &= Find(handle, "curl_slist_free_all", library->slistFreeAll, error);
    if (!found)
        return nullptr;
    if (library->globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK)
    {
        error = "its set-up failed";
        return nullptr;
    }
    return library;
}

CurlLibrary::~CurlLibrary() { dlclose(handle); }

} // namespace KorvelFramework

/*
 * Binds libcurl's functions to member pointers at run time, so callers reach them through the
 * object instead of linking to them. Open yields either a fully bound, initialised library or
 * null, so a caller need not test single pointers.
 */
#include "framework/core/http/desktop/CurlLibrary.h"

namespace KorvelFramework
{

std::unique_ptr<CurlLibrary> CurlLibrary::Open(const std::string& name, std::string& error)
{
    // Never unloaded once opened: its TLS library sets itself up once per process, and a game that
    // sent a request is likely to send another.
    std::unique_ptr<engine::SharedLibrary> opened = engine::SharedLibrary::Open(name, error);
    if (!opened)
        return nullptr;
    // The constructor is private, which std::make_unique could not call.
    std::unique_ptr<CurlLibrary> library(new CurlLibrary());
    library->shared = std::move(opened);
    const engine::SharedLibrary& so = *library->shared;
    // `&=` does not short-circuit: after one miss the remaining names are still looked up, and
    // `found` stays false.
    bool found = so.Find("curl_global_init", library->globalInit, error);
    found &= so.Find("curl_multi_init", library->multiInit, error);
    found &= so.Find("curl_multi_cleanup", library->multiCleanup, error);
    found &= so.Find("curl_multi_add_handle", library->multiAddHandle, error);
    found &= so.Find("curl_multi_remove_handle", library->multiRemoveHandle, error);
    found &= so.Find("curl_multi_perform", library->multiPerform, error);
    found &= so.Find("curl_multi_info_read", library->multiInfoRead, error);
    found &= so.Find("curl_easy_init", library->easyInit, error);
    found &= so.Find("curl_easy_setopt", library->easySetopt, error);
    found &= so.Find("curl_easy_getinfo", library->easyGetinfo, error);
    found &= so.Find("curl_easy_cleanup", library->easyCleanup, error);
    found &= so.Find("curl_easy_strerror", library->easyStrerror, error);
    found &= so.Find("curl_slist_append", library->slistAppend, error);
    found &= so.Find("curl_slist_free_all", library->slistFreeAll, error);
    if (!found)
        return nullptr;
    // Global set-up must precede other libcurl calls, so it runs before the object is handed out.
    if (library->globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK)
    {
        error = "its set-up failed";
        return nullptr;
    }
    return library;
}

// Calls no curl_global_cleanup, so the set-up done in Open is not undone here.
CurlLibrary::~CurlLibrary() = default;

} // namespace KorvelFramework

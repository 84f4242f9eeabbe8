#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "framework/core/http/HttpTransport.h"

namespace KorvelFramework
{

class CurlLibrary;

/// The HTTP transport of the desktop and the phones: libcurl's multi interface, advanced without
/// blocking on every poll; only http and https, certificate checks on, redirects followed. The library
/// is opened by the first attempt; when it cannot be, that is logged once and every attempt fails.
class CurlTransport : public HttpTransport
{
public:
    struct Transfer;

    /// `library` names the libcurl to open (tests name one that is not there).
    explicit CurlTransport(std::string library = DefaultLibrary());
    ~CurlTransport() override;
    CurlTransport(const CurlTransport&) = delete;
    CurlTransport& operator=(const CurlTransport&) = delete;

    Id Send(const HttpAttempt& attempt) override;
    void Abort(Id id) override;
    void Poll(const Ended& ended) override;
    std::size_t Count() const override;

    static std::string DefaultLibrary();

private:
    bool Open();
    void Release(Id id);

    std::string libraryName;
    bool opened = false;
    std::unique_ptr<CurlLibrary> curl;
    std::string openError;
    std::vector<std::pair<Id, std::string>> refused; // attempts that never started, reported by the next poll
    void* multi = nullptr;
    Id lastId = 0;
    std::unordered_map<Id, std::unique_ptr<Transfer>> active;
    std::unordered_map<void*, Id> byEasy;
};

} // namespace KorvelFramework

#pragma once

#include <memory>
#include <unordered_map>

#include "framework/core/http/HttpTransport.h"

namespace KorvelFramework
{

/// The HTTP transport of the desktop and the phones: libcurl's multi interface, advanced without
/// blocking on every poll; only http and https, certificate checks on, redirects followed.
class CurlTransport : public HttpTransport
{
public:
    struct Transfer;

    CurlTransport();
    ~CurlTransport() override;
    CurlTransport(const CurlTransport&) = delete;
    CurlTransport& operator=(const CurlTransport&) = delete;

    Id Send(const HttpAttempt& attempt) override;
    void Abort(Id id) override;
    void Poll(const Ended& ended) override;
    std::size_t Count() const override;

private:
    void Release(Id id);

    void* multi = nullptr;
    Id lastId = 0;
    std::unordered_map<Id, std::unique_ptr<Transfer>> active;
    std::unordered_map<void*, Id> byEasy;
};

} // namespace KorvelFramework

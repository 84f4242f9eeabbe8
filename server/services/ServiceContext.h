#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "server/seed/SeedLoader.h"
#include "server/storage/Storage.h"

namespace korvel::server
{

/// What every service reads: the storage, the current seed and the folder of served documents.
struct ServiceContext
{
    Storage& storage;
    SeedLoader& seed;
    /// Folder holding "comm/company/..." documents and "images/".
    std::string assets;
    /// Tests only (--fail-archive-downloads): both archive downloads answer 500, as a server in trouble.
    bool failArchiveDownloads = false;

    /// Wall-clock Unix time in milliseconds.
    static std::int64_t NowMs()
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    }
};

} // namespace korvel::server

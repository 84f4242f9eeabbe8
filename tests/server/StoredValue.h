#pragma once

#include <string>

#include "server/storage/StorageFactory.h"

namespace korvel::server::testing
{

/// The first column of the first row of a query on a server's database (opened beside or after the
/// server, as a second server would), or "" when there is none or the database does not open.
inline std::string StoredValue(const std::string& db, const std::string& sql)
{
    auto opened = StorageFactory::Open(db, 1);
    if (!opened)
        return "";
    const std::unique_ptr<Storage> storage = std::move(*opened.value);
    std::string value;
    storage->Transact([&](StorageSession& session) {
        const auto rows = session.Query(sql);
        if (!rows.empty() && !rows[0].empty() && rows[0][0])
            value = *rows[0][0];
    });
    return value;
}

} // namespace korvel::server::testing

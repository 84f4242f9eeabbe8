/*
 * Checks, without a running PostgreSQL server, that question-mark placeholders become numbered
 * ones and that a failed open keeps the password out of its error text.
 */
#include <gtest/gtest.h>

#include "server/storage/PostgresStorage.h"

namespace korvel::server
{
namespace
{

TEST(PostgresStorageTest, NumbersParametersOutsideQuotedTextsOnly)
{
    EXPECT_EQ(PostgresStorage::Numbered("SELECT a FROM t WHERE b = ? AND c = '?' AND d = ?"),
              "SELECT a FROM t WHERE b = $1 AND c = '?' AND d = $2");
    EXPECT_EQ(PostgresStorage::Numbered("VALUES ('it''s ?', ?)"), "VALUES ('it''s ?', $1)");
}

TEST(PostgresStorageTest, AnUnreachableDatabaseIsRefusedWithoutThePassword)
{
    // A host that begins with a slash names a socket folder, so this attempt fails locally and
    // needs no network.
    const auto storage = PostgresStorage::Open("host=/nonexistent-folder port=1 dbname=x user=u password=hunter2secret", 1);
    EXPECT_FALSE(storage.Ok());
    EXPECT_FALSE(storage.error.empty());
    EXPECT_EQ(storage.error.find("hunter2secret"), std::string::npos);
}

} // namespace
} // namespace korvel::server

#include "base/Result.h"

#include <gtest/gtest.h>

namespace base
{
namespace
{

// A backend whose exception carries no text still fails: an empty reason must not read as success.
TEST(Result, AFailureWithoutAReasonIsStillAFailure)
{
    EXPECT_TRUE(Result<>::Success().Ok());
    const Result<> silent = Result<>::Failure("");
    EXPECT_FALSE(silent.Ok());
    EXPECT_FALSE(static_cast<bool>(silent));
    EXPECT_EQ(silent.error, "failed, no reason given");
    EXPECT_EQ(Result<>::Failure("disk full").error, "disk full");
    EXPECT_FALSE(Result<int>::Failure("").Ok());
}

} // namespace
} // namespace base

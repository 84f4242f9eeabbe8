#pragma once

#include <gtest/gtest.h>

namespace sinkhaven::test
{

/// Calls a layer's shutdown after every test, once the test's fixture (and any world it held) is gone,
/// so each test meets the process-wide services in their first-use state whatever ran before it, and a
/// run with --gtest_repeat and --gtest_shuffle passes like a run of one test per process. Something that
/// can exist only once per process (a JVM) belongs in a ::testing::Environment instead, made once and
/// never destroyed.
class ShutdownAfterEachTest : public ::testing::EmptyTestEventListener
{
public:
    using Shutdown = void (*)();

    /// Appends the listener to the test program's listeners; returns true so it can initialise a constant.
    static bool Install(Shutdown shutdown)
    {
        ::testing::UnitTest::GetInstance()->listeners().Append(new ShutdownAfterEachTest(shutdown));
        return true;
    }

    void OnTestEnd(const ::testing::TestInfo&) override { shutdown(); }

private:
    explicit ShutdownAfterEachTest(Shutdown layers) : shutdown(layers) {}

    Shutdown shutdown;
};

} // namespace sinkhaven::test

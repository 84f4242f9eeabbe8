/*
 * Hands GI::Shutdown to Install during static initialisation, through the initialiser of
 * installed.
 */
#include "tests/ShutdownAfterEachTest.h"
#include "framework/core/GI.h"

namespace
{
const bool installed = sinkhaven::test::ShutdownAfterEachTest::Install(&KorvelFramework::GI::Shutdown);
} // namespace

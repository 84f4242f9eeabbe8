/*
 * Has the SDK and then the framework shut down after each test, installed during static
 * initialisation.
 */
#include "tests/ShutdownAfterEachTest.h"
#include "framework/core/GI.h"
#include "sdk/core/KV.h"

namespace
{
void ShutdownLayers()
{
    KorvelSDK::KV::Shutdown();
    KorvelFramework::GI::Shutdown();
}

const bool installed = sinkhaven::test::ShutdownAfterEachTest::Install(&ShutdownLayers);
} // namespace

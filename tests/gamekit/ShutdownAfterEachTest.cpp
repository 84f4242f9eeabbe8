/*
 * Installs a function that shuts the gamekit services down first and the engine services after
 * them.
 */
#include "tests/ShutdownAfterEachTest.h"
#include "engine/EngineServices.h"
#include "gamekit/GamekitServices.h"

namespace
{
void ShutdownLayers()
{
    gamekit::GamekitServices::Shutdown();
    engine::EngineServices::Shutdown();
}

const bool installed = sinkhaven::test::ShutdownAfterEachTest::Install(&ShutdownLayers);
} // namespace

/*
 * Registers the game's layer shutdown with the test hook during static initialization.
 */
#include "tests/ShutdownAfterEachTest.h"
#include "game/session/GameServices.h"

namespace
{
const bool installed = sinkhaven::test::ShutdownAfterEachTest::Install(&game::GameServices::ShutdownAllLayers);
} // namespace

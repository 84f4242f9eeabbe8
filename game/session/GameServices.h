#pragma once

namespace game
{

/// The game's facade for the end of a session: the scene-object instances the game reaches through
/// statics (`LevelController.instance` and the like, which read null once their object is destroyed),
/// the level's shared values, the hole's radius, the store's state, the texts and the mesh caches are
/// returned to their first-use state, in one fixed order, flow first. GameSession calls it first of the
/// layers' shutdowns; tests that build the game themselves call it in TearDown.
struct GameServices
{
    static void Shutdown();
    /// Every layer in the session owner's fixed order: the game, gamekit, the SDK, the framework and
    /// the engine.
    static void ShutdownAllLayers();
};

} // namespace game

#pragma once

#include <string>

namespace engine
{
class World;
}

namespace game
{

/// The game's scenes. A scene resource ("Scenes/Main") lists the templates of its root objects in the
/// order they are made: {"roots": ["Templates/Scene/Sdk", ...]}. The order matters — the SDK starts
/// before anything asks it, and the script holder comes last so that it finds the user interface, the
/// camera and the hole in place.
class GameScene
{
public:
    /// The scene the game starts with.
    static constexpr const char* MAIN = "Main";
    /// The ground generator's playground (docs/playground.md).
    static constexpr const char* PLAYGROUND = "Playground";

    /// Teaches a world how to build the game's scenes (LoadScene then builds them).
    static void Register(engine::World& world);
    /// Builds the scene `name` into the current world now; false (and one log line) when its resource
    /// is missing or malformed.
    static bool Build(const std::string& name);
};

} // namespace game

#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace base
{
class FieldReader;
} // namespace base

namespace engine
{

/// The states of an animated object and the triggers between them: authored, read-only data
/// shared by every Animator that uses it.
///
///     {"states": [
///        {"name": "Idle", "length": 1, "loop": true, "tracks": [...]},
///        {"name": "Happy", "length": 0.6, "next": "Idle",
///         "tracks": [{"path": "Body", "property": "position",
///                     "keys": [[0, 0, 0, 0], [0.3, 0, 0.5, 0], [0.6, 0, 0, 0]]},
///                    {"path": "", "property": "alpha", "keys": [[0, 1], [0.6, 0]]}]}],
///      "transitions": [{"from": "*", "trigger": "HAPPY", "to": "Happy"}]}
///
/// A key is [time, value...]: three values for "position", "rotation" (Euler degrees) and "scale",
/// one for "alpha". Values between keys are linear; before the first and after the last key they hold.
struct AnimatorController
{
    enum class Property
    {
        Position,
        Rotation,
        Scale,
        Alpha,
    };
    struct Key
    {
        float time = 0.0f;
        glm::vec3 value{0.0f}; ///< alpha in x
    };
    struct Track
    {
        std::string path; ///< child path from the animator's object; empty for the object itself
        Property property = Property::Position;
        std::vector<Key> keys; ///< in increasing time
    };
    struct State
    {
        std::string name;
        float length = 1.0f;
        bool loop = false;
        std::string next; ///< state entered when a non-looping state ends; empty: hold the last pose
        std::vector<Track> tracks;
    };
    struct Transition
    {
        std::string from; ///< a state name, or "*" for any state
        std::string trigger;
        std::string to;
    };

    std::string name;
    std::vector<State> states; ///< the first is the default state
    std::vector<Transition> transitions;

    /// Reads a controller from its description; null with the reader's error set when malformed.
    static std::shared_ptr<const AnimatorController> FromFields(base::FieldReader& fields);
    /// Loads a controller resource by path without extension (cached); null and one log line on failure.
    static std::shared_ptr<const AnimatorController> Load(const std::string& resourcePath);
    /// Forgets the loaded controllers (EngineServices::Shutdown).
    static void ClearCache();

    const State* FindState(const std::string& stateName) const;
    /// A track's value at a time of its state.
    static glm::vec3 Evaluate(const Track& track, float time);
};

} // namespace engine

#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "base/Result.h"

#include "engine/input/Key.h"

namespace engine
{

/// A timed list of input events played into Input during headless runs (screenshots of a level
/// being played, replays):
///
///     [{"at": 0.5, "down": [360, 900]}, {"at": 0.6, "move": [380, 850]}, {"at": 1.5, "up": [380, 850]},
///      {"at": 2.0, "key": "Escape"}, {"at": 2.1, "text": "abc"}]
///
/// Optional "pointer" picks the finger (0 by default). A "key" entry presses the key for one frame.
class InputScript
{
public:
    struct Step
    {
        enum class Kind
        {
            Down,
            Move,
            Up,
            KeyPress,
            Text,
        };
        double at = 0.0;
        Kind kind = Kind::Down;
        int pointerId = 0;
        glm::vec2 position{0.0f};
        Key key = Key::Unknown;
        std::string text;
    };

    /// Reads a script; a failure names the bad step when malformed.
    base::Result<> Parse(const nlohmann::ordered_json& script);
    void AddStep(const Step& step);
    /// Injects every step due at or before the time (seconds since the run began); call each frame
    /// after Input::BeginFrame().
    void Play(double time);
    bool IsFinished() const { return next >= steps.size() && releaseKeys.empty(); }

    /// A key's name as scripts write it ("Escape", "A", "Num1"); Unknown when not a key.
    static Key KeyFromName(const std::string& name);

private:
    std::vector<Step> steps;
    std::size_t next = 0;
    std::vector<Key> releaseKeys;
};

} // namespace engine

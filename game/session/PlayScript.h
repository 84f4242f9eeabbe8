#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "base/Result.h"

#include "game/records/PlayInput.h"

namespace game
{

/// The timed input of a scripted headless run (--script), read from JSON Lines, one step per line:
///
///     {"t": 1.0, "joystick": [0.2, 0.9]}     joystick held at that deflection ...
///     {"t": 2.0, "release": true}            ... until released
///     {"t": 2.5, "tap": "Canvas/MainMenu/UpgradeHoleSize"}
///     {"t": 3.0, "press": "Canvas/Finish"}   held ...
///     {"t": 6.0, "unpress": true}            ... until let go
///     {"t": 7.0, "dialog": "Panels/FrameworkTestPanel"}   a framework dialog opened by resource path
///     {"t": 8.0, "input": "DialogCanvas/RealNamePanel/NameInput", "text": "Lin"}   a text field's content
///
/// "t" is in game seconds. Steps run in time order (steps of the same time in file order) on the first
/// frame whose game time has reached them. A joystick deflection longer than 1 is shortened to 1.
class PlayScript
{
public:
    /// One scripted step.
    struct Step
    {
        enum class Kind
        {
            Joystick,
            Release,
            Tap,
            Press,
            Unpress,
            Dialog,
            Text,
        };
        double t = 0.0;
        Kind kind = Kind::Joystick;
        glm::vec2 joystick{0.0f};
        std::string path;
        /// What a text step types.
        std::string text;
        /// Line of the file it came from (1-based), for messages.
        std::size_t line = 0;
    };

    /// Reads a script; a failure names `label` and the line at fault when malformed.
    base::Result<> Parse(std::string_view text, const std::string& label);
    /// Reads a script file.
    base::Result<> Load(const std::string& path);

    /// Runs every step due at `time` (game seconds) into `input`; call once per frame before it runs.
    void Play(double time, PlayInput& input);

    const std::vector<Step>& Steps() const { return steps; }
    /// True when every step has run.
    bool IsFinished() const { return next >= steps.size(); }
    /// The time of the last step (0 for an empty script).
    double Duration() const { return steps.empty() ? 0.0 : steps.back().t; }

private:
    void TypeInto(const Step& step) const;

    std::vector<Step> steps;
    std::size_t next = 0;
    std::string label;
};

} // namespace game

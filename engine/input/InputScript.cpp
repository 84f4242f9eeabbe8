/*
 * Turns a JSON list into timed steps and replays them through Input's Inject calls. Parse checks
 * the entries and passes them to AddStep, which keeps the unplayed part of the list sorted by
 * time. Play then moves the index next forward over the steps that are due, so each step is
 * injected once. Keys pressed by one Play wait in releaseKeys for the following Play to lift them,
 * which is why a script ending in a key press needs one more call before it counts as finished.
 */
#include "engine/input/InputScript.h"

#include <algorithm>

#include "base/FieldReader.h"
#include "engine/input/Input.h"

namespace engine
{
namespace
{
// The index of a name is the numeric value of its Key, so the order must match the enum. The
// assert below compares only the counts and would not notice two swapped names.
constexpr const char* KEY_NAMES[] = {
    "Unknown", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T",
    "U", "V", "W", "X", "Y", "Z", "Num0", "Num1", "Num2", "Num3", "Num4", "Num5", "Num6", "Num7", "Num8", "Num9",
    "Space", "Enter", "Escape", "Backspace", "Tab", "Delete", "Home", "End", "Left", "Right", "Up", "Down",
    "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt", "F1", "F2", "F3", "F4", "F5",
    "F6", "F7", "F8", "F9", "F10", "F11", "F12", "Back",
};
static_assert(std::size(KEY_NAMES) == static_cast<std::size_t>(Key::Count), "every key has a script name");

bool ReadPosition(const base::FieldReader& value, glm::vec2& position)
{
    if (!value.IsArray() || value.Size() != 2 || !value.Item(0).IsNumber() || !value.Item(1).IsNumber())
        return false;
    position = {static_cast<float>(value.Item(0).AsNumber()), static_cast<float>(value.Item(1).AsNumber())};
    return true;
}
} // namespace

Key InputScript::KeyFromName(const std::string& name)
{
    // Starts past "Unknown", which is no real key; names match exactly, case included.
    for (std::size_t i = 1; i < std::size(KEY_NAMES); ++i)
        if (name == KEY_NAMES[i])
            return static_cast<Key>(i);
    return Key::Unknown;
}

// Adds to the steps already present instead of replacing them. The entries gather in a local list
// first, so a failure at a later entry leaves the script as it was.
base::Result<> InputScript::Parse(const nlohmann::ordered_json& script)
{
    const base::FieldReader list(script, "input script");
    if (!list.IsArray())
    {
        return base::Result<>::Failure("an input script is a list of steps");
    }
    std::vector<Step> parsed;
    for (std::size_t i = 0; i < list.Size(); ++i)
    {
        const base::FieldReader entry = list.Item(i);
        const std::string where = "step " + std::to_string(i) + ": ";
        const base::FieldReader at = entry.Member("at");
        if (!entry.IsObject() || !at.IsNumber() || at.AsNumber() < 0.0)
        {
            return base::Result<>::Failure(where + "needs \"at\", seconds from the start");
        }
        Step step;
        step.at = at.AsNumber();
        if (entry.Has("pointer"))
        {
            const base::FieldReader pointer = entry.Member("pointer");
            // Finger numbers start at 0, so the mouse's id of -1 is refused as well.
            if (!pointer.IsWholeNumber() || static_cast<int>(pointer.AsWholeNumber()) < 0)
            {
                return base::Result<>::Failure(where + "\"pointer\" is a finger number from 0");
            }
            step.pointerId = static_cast<int>(pointer.AsWholeNumber());
        }
        const std::pair<const char*, Step::Kind> pointerKinds[] = {
            {"down", Step::Kind::Down}, {"move", Step::Kind::Move}, {"up", Step::Kind::Up}};
        // An entry yields a single step. If it has several of the names, the one checked last sets
        // the kind, in the order down, move, up, key, text: "down" together with "text" makes a
        // Text step.
        bool known = false;
        for (const auto& [name, kind] : pointerKinds)
            if (entry.Has(name))
            {
                if (!ReadPosition(entry.Member(name), step.position))
                {
                    return base::Result<>::Failure(where + "\"" + name + "\" needs [x, y] in pixels");
                }
                step.kind = kind;
                known = true;
            }
        if (entry.Has("key"))
        {
            const base::FieldReader key = entry.Member("key");
            step.kind = Step::Kind::KeyPress;
            // A value that is not text takes the same path as a misspelt name, so both end in the
            // error below.
            step.key = key.IsText() ? KeyFromName(key.AsText()) : Key::Unknown;
            if (step.key == Key::Unknown)
            {
                return base::Result<>::Failure(where + "unknown key " + key.Dump());
            }
            known = true;
        }
        if (entry.Has("text"))
        {
            const base::FieldReader text = entry.Member("text");
            if (!text.IsText())
            {
                return base::Result<>::Failure(where + "\"text\" must be a string");
            }
            step.kind = Step::Kind::Text;
            step.text = text.AsText();
            known = true;
        }
        if (!known)
        {
            return base::Result<>::Failure(where + "needs one of \"down\", \"move\", \"up\", \"key\" or \"text\"");
        }
        parsed.push_back(std::move(step));
    }
    for (Step& step : parsed)
        AddStep(step);
    return base::Result<>::Success();
}

// The search begins at next, leaving played steps alone. With two steps played and next at 2, a
// step whose time has already passed goes in at index 2 or later and is injected by the next Play.
void InputScript::AddStep(const Step& step)
{
    // Steps stay in time order; equal times keep the order they were given in.
    const auto at = std::upper_bound(steps.begin() + static_cast<std::ptrdiff_t>(next), steps.end(), step.at,
                                     [](double time, const Step& s) { return time < s.at; });
    steps.insert(at, step);
}

// Releases come before the due steps, so a key scripted again for this frame registers as a new
// press; the other way round, Input would ignore it as still held. After a long frame several
// steps can be due together: going from 0.4 to 0.7 plays those at 0.5 and 0.6 in one call, in list
// order.
void InputScript::Play(double time)
{
    // A scripted key press lasts one frame: it goes up on the frame after it went down.
    for (Key key : releaseKeys)
        Input::InjectKeyUp(key);
    releaseKeys.clear();
    while (next < steps.size() && steps[next].at <= time)
    {
        const Step& step = steps[next++];
        switch (step.kind)
        {
        case Step::Kind::Down:
            Input::InjectPointerDown(step.pointerId, step.position);
            break;
        case Step::Kind::Move:
            Input::InjectPointerMove(step.pointerId, step.position);
            break;
        case Step::Kind::Up:
            Input::InjectPointerUp(step.pointerId, step.position);
            break;
        case Step::Kind::KeyPress:
            Input::InjectKeyDown(step.key);
            releaseKeys.push_back(step.key);
            break;
        case Step::Kind::Text:
            Input::InjectText(step.text);
            break;
        }
    }
}

} // namespace engine

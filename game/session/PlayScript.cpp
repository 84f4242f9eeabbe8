/*
 * Turns a JSON Lines script into a time-ordered list of steps and feeds them into the game as its
 * clock reaches them. Load reads a file and hands its text to Parse, which checks each line
 * through ReadStep and either keeps the whole script or refuses it with the line at fault. Play
 * then walks the list with a cursor that only moves forward, so Parse must have succeeded first
 * and the times passed in are expected to grow from frame to frame.
 */
#include "game/session/PlayScript.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "base/FieldReader.h"
#include "base/Files.h"
#include "base/JsonText.h"
#include "base/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/InputField.h"
#include "framework/ui/dialog/DialogManager.h"

namespace game
{
namespace
{
using Json = nlohmann::ordered_json;

// The longest time a script may name: far beyond any run, short of anything that breaks the clock.
constexpr double MAX_TIME = 1.0e7;

// Fills `step` from one parsed line. On refusal it returns false with `problem` set and may leave
// `step` half filled, so the caller must not keep it. Parse looks at `problem` alone, so a new
// check that refuses a step has to write its reason there.
bool ReadStep(const base::FieldReader& value, std::size_t line, PlayScript::Step& step, std::string& problem)
{
    if (!value.IsObject())
    {
        problem = "a step must be a JSON object";
        return false;
    }
    const base::FieldReader time = value.Member("t");
    if (!time.IsNumber())
    {
        problem = "\"t\" (game seconds) is missing or not a number";
        return false;
    }
    step.t = time.AsNumber();
    // The finiteness test is needed because a NaN would pass both range comparisons and then break
    // the ordering that the sort relies on.
    if (!std::isfinite(step.t) || step.t < 0.0 || step.t > MAX_TIME)
    {
        problem = "\"t\" must lie between 0 and " + std::to_string(static_cast<long long>(MAX_TIME));
        return false;
    }
    step.line = line;
    // Counts the action keys found on the line. Each one overwrites `step.kind`, so the kind can
    // be relied on only once the count is known to be one.
    int actions = 0;
    if (value.Has("joystick"))
    {
        const base::FieldReader joystick = value.Member("joystick");
        ++actions;
        if (!joystick.IsArray() || joystick.Size() != 2 || !joystick.Item(0).IsNumber() || !joystick.Item(1).IsNumber())
        {
            problem = "\"joystick\" must be [x, y]";
            return false;
        }
        step.kind = PlayScript::Step::Kind::Joystick;
        step.joystick = glm::vec2(static_cast<float>(joystick.Item(0).AsNumber()), static_cast<float>(joystick.Item(1).AsNumber()));
        // Checked after the narrowing to float, since a number that is finite as a double can be
        // too large for a float.
        if (!std::isfinite(step.joystick.x) || !std::isfinite(step.joystick.y))
        {
            problem = "\"joystick\" must hold finite numbers";
            return false;
        }
        const float length = glm::length(step.joystick);
        if (length > 1.0f)
        {
            // Scales both axes alike, so the direction stays: [3, 4] has length 5 and becomes
            // [0.6, 0.8]. Shorter deflections keep their strength.
            step.joystick /= length;
        }
    }
    // Reads an action that carries no data. An absent key returns true, meaning nothing to object
    // to; a key that is present must be true, so {"release": false} is refused rather than
    // ignored.
    const auto flag = [&](const char* key, PlayScript::Step::Kind kind) {
        if (value.Has(key))
        {
            ++actions;
            if (!value.Member(key).AsFlag())
            {
                problem = std::string("\"") + key + "\" must be true";
                return false;
            }
            step.kind = kind;
        }
        return true;
    };
    // Works like `flag` for the actions that name a target. Refusing an empty path here is also
    // what allows the dialog check below to call `front()`.
    const auto pathStep = [&](const char* key, PlayScript::Step::Kind kind) {
        if (value.Has(key))
        {
            const base::FieldReader path = value.Member(key);
            ++actions;
            if (!path.IsText() || path.AsText().empty())
            {
                problem = std::string("\"") + key + "\" must name a UI object path";
                return false;
            }
            step.kind = kind;
            step.path = path.AsText();
        }
        return true;
    };
    // The chain stops at the first refusal, which keeps that key's message in `problem`. "input"
    // is looked up last, so its presence always leaves the kind at Text for the block below.
    if (!flag("release", PlayScript::Step::Kind::Release) || !flag("unpress", PlayScript::Step::Kind::Unpress) ||
        !pathStep("tap", PlayScript::Step::Kind::Tap) || !pathStep("press", PlayScript::Step::Kind::Press) ||
        !pathStep("dialog", PlayScript::Step::Kind::Dialog) || !pathStep("input", PlayScript::Step::Kind::Text))
    {
        return false;
    }
    // "text" is read only for this kind; on other steps it is ignored. An empty string is accepted
    // as content.
    if (step.kind == PlayScript::Step::Kind::Text)
    {
        const base::FieldReader text = value.Member("text");
        if (!text.IsText())
        {
            problem = "\"input\" needs \"text\", a string";
            return false;
        }
        step.text = text.AsText();
    }
    // Catches a line without any action too, which would otherwise pass as a joystick step at rest
    // because Joystick is the default kind.
    if (actions != 1)
    {
        problem = "a step needs exactly one of \"joystick\", \"release\", \"tap\", \"press\", \"unpress\", \"dialog\", "
                  "\"input\"";
        return false;
    }
    // A dialog is a resource below the data folder, never a path that leads out of it.
    if (step.kind == PlayScript::Step::Kind::Dialog &&
        (step.path.front() == '/' || step.path.find("..") != std::string::npos || step.path.find('\\') != std::string::npos))
    {
        // The dots are searched for anywhere in the path, so a name such as "Panels/a..b" is
        // refused as well.
        problem = "\"dialog\" must name a resource below the data folder";
        return false;
    }
    return true;
}
} // namespace

// Starts from an empty list and a cursor at zero, so a script object can be parsed again. Text
// without any steps is a valid script that is finished at once.
base::Result<> PlayScript::Parse(std::string_view text, const std::string& scriptLabel)
{
    steps.clear();
    next = 0;
    label = scriptLabel;
    std::size_t line = 0;
    std::size_t begin = 0;
    // `<=` lets the loop end by itself: the last line sets `begin` to one past the size, whether
    // or not a newline closes the text. A closing newline merely yields one more empty line, which
    // is skipped.
    while (begin <= text.size())
    {
        std::size_t end = text.find('\n', begin);
        if (end == std::string_view::npos)
        {
            end = text.size();
        }
        // Counted before blank lines are skipped, so messages give the line number an editor
        // shows.
        ++line;
        std::string_view content = text.substr(begin, end - begin);
        begin = end + 1;
        while (!content.empty() && (content.back() == '\r' || content.back() == ' ' || content.back() == '\t'))
        {
            content.remove_suffix(1);
        }
        while (!content.empty() && (content.front() == ' ' || content.front() == '\t'))
        {
            content.remove_prefix(1);
        }
        if (content.empty())
        {
            continue;
        }
        Step step;
        const base::Result<Json> value = base::JsonText::Parse(content);
        std::string problem = value.error;
        if (value)
        {
            ReadStep(base::FieldReader(*value.value, label), line, step, problem);
        }
        if (!problem.empty())
        {
            // Drops the steps already read, so a refused script never plays in part.
            steps.clear();
            return base::Result<>::Failure(label + ":" + std::to_string(line) + ": " + problem);
        }
        steps.push_back(std::move(step));
    }
    std::stable_sort(steps.begin(), steps.end(), [](const Step& a, const Step& b) { return a.t < b.t; });
    return base::Result<>::Success();
}

base::Result<> PlayScript::Load(const std::string& path)
{
    const std::optional<std::string> text = base::Files::ReadText(path);
    if (!text)
    {
        return base::Result<>::Failure(path + ": the script cannot be read");
    }
    return Parse(*text, path);
}

void PlayScript::TypeInto(const Step& step) const
{
    // Typed text is never logged: a script may fill in a name or an identity number.
    engine::SceneObject* object = engine::SceneObject::Find(step.path);
    // A field on an inactive object counts as missing, so a script cannot fill in a panel that is
    // not showing.
    engine::InputField* field = object && object->IsActiveInHierarchy() ? object->GetComponent<engine::InputField>() : nullptr;
    if (!field)
    {
        base::Log::Warning("PlayScript: " + label + ":" + std::to_string(step.line) + ": no text field at \"" +
                             step.path + "\"");
        return;
    }
    field->SetText(step.text);
}

// Runs all the steps that have come due, not just one: with steps at 0.1, 0.4 and 0.6, a call at
// 0.5 runs the first two and leaves the third for a later frame.
void PlayScript::Play(double time, PlayInput& input)
{
    while (next < steps.size() && steps[next].t <= time)
    {
        // The cursor moves on before the step runs, so a tap or press that finds no target is
        // logged once and not tried again.
        const Step& step = steps[next++];
        switch (step.kind)
        {
        case Step::Kind::Joystick:
            input.HoldJoystick(step.joystick);
            break;
        case Step::Kind::Release:
            input.ReleaseJoystick();
            break;
        case Step::Kind::Tap:
            if (!input.Tap(step.path))
            {
                base::Log::Warning("PlayScript: " + label + ":" + std::to_string(step.line) + ": nothing at \"" +
                                     step.path + "\" takes a tap");
            }
            break;
        case Step::Kind::Press:
            if (!input.Press(step.path))
            {
                base::Log::Warning("PlayScript: " + label + ":" + std::to_string(step.line) + ": nothing at \"" +
                                     step.path + "\" takes a press");
            }
            break;
        case Step::Kind::Unpress:
            input.Unpress();
            break;
        case Step::Kind::Dialog:
            KorvelFramework::DialogManager::Instance().Open(step.path);
            break;
        case Step::Kind::Text:
            TypeInto(step);
            break;
        }
    }
}

} // namespace game

/*
 * Builds animator controllers from JSON descriptions and samples their tracks. Load looks in a
 * cache by resource path and otherwise reads the JSON and passes it to FromFields, which reads
 * states with their tracks first and transitions second, then checks the links between states. A
 * description with an error yields null, so the animator can follow state names without checking
 * them again. FindState and Evaluate are what the animator calls during playback.
 */
#include "engine/render/AnimatorController.h"

#include <algorithm>
#include <unordered_map>

#include "base/FieldReader.h"
#include "base/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/ServiceSlot.h"

namespace engine
{
namespace
{
bool ReadProperty(const std::string& text, AnimatorController::Property& property)
{
    static const std::pair<const char*, AnimatorController::Property> names[] = {
        {"position", AnimatorController::Property::Position},
        {"rotation", AnimatorController::Property::Rotation},
        {"scale", AnimatorController::Property::Scale},
        {"alpha", AnimatorController::Property::Alpha},
    };
    // The match is exact, including case; on failure the output property is left untouched.
    for (const auto& [name, value] : names)
        if (text == name)
        {
            property = value;
            return true;
        }
    return false;
}

void ReadTrack(base::FieldReader& fields, AnimatorController::Track& track)
{
    track.path = fields.String("path", "");
    const std::string property = fields.RequiredString("property");
    if (!fields.Ok())
        return;
    if (!ReadProperty(property, track.property))
    {
        fields.Fail("property", "expected \"position\", \"rotation\", \"scale\" or \"alpha\"");
        return;
    }
    // An alpha key is [time, value]; the other properties need [time, x, y, z].
    const std::size_t width = track.property == AnimatorController::Property::Alpha ? 2 : 4;
    const std::size_t count = fields.ArraySize("keys", true);
    const base::FieldReader keys = fields.Member("keys");
    for (std::size_t i = 0; i < count && fields.Ok(); ++i)
    {
        const base::FieldReader key = keys.Item(i);
        // The size is checked first, and the loop stops at the first entry that is not a number,
        // so no item beyond the key's end is read.
        bool numbers = key.IsArray() && key.Size() == width;
        for (std::size_t c = 0; numbers && c < width; ++c)
            numbers = key.Item(c).IsNumber();
        if (!numbers)
        {
            fields.Fail("keys", "key " + std::to_string(i) + " must be [time, " +
                                    (width == 2 ? std::string("value]") : std::string("x, y, z]")));
            return;
        }
        AnimatorController::Key parsed;
        parsed.time = static_cast<float>(key.Item(0).AsNumber());
        // Item 0 is the time, so item c lands in component c - 1; an alpha value therefore ends up
        // in x.
        for (std::size_t c = 1; c < width; ++c)
            parsed.value[static_cast<int>(c - 1)] = static_cast<float>(key.Item(c).AsNumber());
        // Evaluate relies on ascending times. Equal times are allowed and make a jump: with keys
        // at 0, 1 and 1, the value blends towards the second key and switches to the third at time
        // 1.
        if (!track.keys.empty() && parsed.time < track.keys.back().time)
        {
            fields.Fail("keys", "key times must not decrease");
            return;
        }
        track.keys.push_back(parsed);
    }
    if (fields.Ok() && track.keys.empty())
        fields.Fail("keys", "a track needs at least one key");
}
} // namespace

std::shared_ptr<const AnimatorController> AnimatorController::FromFields(base::FieldReader& fields)
{
    auto controller = std::make_shared<AnimatorController>();
    controller->name = fields.String("name", "");
    const std::size_t stateCount = fields.ArraySize("states", true);
    base::FieldReader states = fields.Child("states");
    for (std::size_t i = 0; i < stateCount && fields.Ok(); ++i)
    {
        base::FieldReader stateFields = states.Element(i);
        State state;
        state.name = stateFields.RequiredString("name");
        state.length = stateFields.Float("length", 1.0f);
        state.loop = stateFields.Bool("loop", false);
        state.next = stateFields.String("next", "");
        // The animator wraps looping time with fmod by this length, which has no usable result for
        // 0.
        if (state.length <= 0.0f)
            stateFields.Fail("length", "must be above 0");
        const std::size_t trackCount = stateFields.ArraySize("tracks", false);
        base::FieldReader tracks = stateFields.Child("tracks");
        for (std::size_t t = 0; t < trackCount && fields.Ok(); ++t)
        {
            base::FieldReader trackFields = tracks.Element(t);
            Track track;
            ReadTrack(trackFields, track);
            state.tracks.push_back(std::move(track));
        }
        // Has to run before push_back, or the state would find itself. FindState returns the first
        // match, so a second state of the same name could not be reached.
        if (controller->FindState(state.name))
            stateFields.Fail("name", "state \"" + state.name + "\" appears twice");
        controller->states.push_back(std::move(state));
    }
    if (fields.Ok() && controller->states.empty())
        fields.Fail("states", "a controller needs at least one state");
    // Read after the states, because both ends of a transition are looked up among them.
    const std::size_t transitionCount = fields.ArraySize("transitions", false);
    base::FieldReader transitions = fields.Child("transitions");
    for (std::size_t i = 0; i < transitionCount && fields.Ok(); ++i)
    {
        base::FieldReader t = transitions.Element(i);
        // A transition without "from" applies in any state.
        Transition transition{t.String("from", "*"), t.RequiredString("trigger"), t.RequiredString("to")};
        // Animator::TakeTrigger dereferences the lookup of this name without a null check, so an
        // unknown target must be refused here.
        if (t.Ok() && !controller->FindState(transition.to))
            t.Fail("to", "no state \"" + transition.to + "\"");
        if (t.Ok() && transition.from != "*" && !controller->FindState(transition.from))
            t.Fail("from", "no state \"" + transition.from + "\"");
        controller->transitions.push_back(std::move(transition));
    }
    // Checked once the states are complete, so a state may continue to one listed after it.
    for (const State& state : controller->states)
        if (fields.Ok() && !state.next.empty() && !controller->FindState(state.next))
            fields.Fail("states", "state \"" + state.name + "\" continues to unknown state \"" + state.next + "\"");
    // A half-read controller is not handed out: the caller gets null and finds the reason in the
    // reader.
    if (!fields.Ok())
        return nullptr;
    return controller;
}

namespace
{
ServiceSlot<std::unordered_map<std::string, std::shared_ptr<const AnimatorController>>> cacheSlot;
} // namespace

std::shared_ptr<const AnimatorController> AnimatorController::Load(const std::string& resourcePath)
{
    auto& cache = cacheSlot.Get();
    // Callers with the same path share one controller, so a changed resource is not seen until the
    // cache is cleared.
    if (const auto it = cache.find(resourcePath); it != cache.end())
        return it->second;
    const std::optional<nlohmann::ordered_json> json = Resources::LoadJson(resourcePath);
    // Failures are not cached; the next call for this path tries again.
    if (!json)
        return nullptr;
    base::FieldReader fields(*json, resourcePath);
    std::shared_ptr<const AnimatorController> controller = FromFields(fields);
    if (!controller)
    {
        base::Log::Error("AnimatorController.Load: " + fields.Error());
        return nullptr;
    }
    cache[resourcePath] = controller;
    return controller;
}

// Drops the cache's own references; an animator that still holds a controller keeps it alive.
void AnimatorController::ClearCache() { cacheSlot.Shutdown(); }

const AnimatorController::State* AnimatorController::FindState(const std::string& stateName) const
{
    // The result points into the states vector, so it is valid as long as the controller lives and
    // its states are not changed.
    for (const State& state : states)
        if (state.name == stateName)
            return &state;
    return nullptr;
}

glm::vec3 AnimatorController::Evaluate(const Track& track, float time)
{
    if (track.keys.empty())
        return glm::vec3(0.0f);
    // Before the first key its value is held, as the last key's value is after the end.
    if (time <= track.keys.front().time)
        return track.keys.front().value;
    for (std::size_t i = 1; i < track.keys.size(); ++i)
    {
        const Key& b = track.keys[i];
        // The first key later than the time ends the search, so the key before it is at or before
        // the time. That makes b.time greater than a.time, and the division below cannot be by
        // zero even where keys share a time.
        if (time < b.time)
        {
            const Key& a = track.keys[i - 1];
            // With keys 0 at time 0 and 10 at time 2, time 0.5 gives t = 0.25 and the value 2.5.
            const float t = (time - a.time) / (b.time - a.time);
            return glm::mix(a.value, b.value, t);
        }
    }
    return track.keys.back().value;
}

} // namespace engine

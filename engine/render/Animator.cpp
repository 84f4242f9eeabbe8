/*
 * Plays one state of a controller at a time. Each update goes through Advance, which first lets a
 * pending trigger switch state, otherwise moves the state's time forward, and then writes the
 * tracks' values to the object and its children. State changes go through Enter, which applies the
 * new pose before it raises stateEntered. The current state is a pointer into the controller, so
 * it is valid only while that controller is held.
 */
#include "engine/render/Animator.h"

#include <algorithm>
#include <cmath>

#include "base/FieldReader.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/AlphaTarget.h"

namespace engine
{
namespace
{
// GetCurrentStateName returns a reference, so the empty name needs an object that outlives the
// call.
const std::string NO_STATE;
}

// Just stores the controller; the first state is entered in OnCreate or Advance.
Animator::Animator(std::shared_ptr<const AnimatorController> newController) : controller(std::move(newController)) {}

void Animator::ReadFields(Animator& animator, base::FieldReader& fields)
{
    animator.unscaledTime = fields.Bool("unscaledTime", false);
    if (!fields.Has("controller"))
        return;
    const base::FieldReader description = fields.Member("controller");
    // A path goes through the shared cache, while an inline description builds a controller for
    // this animator alone.
    if (description.IsText())
    {
        animator.controller = AnimatorController::Load(description.AsText());
        if (!animator.controller)
            fields.Fail("controller", "no animator controller \"" + description.AsText() + "\"");
    }
    else if (description.IsObject())
    {
        base::FieldReader controllerFields = fields.Child("controller");
        animator.controller = AnimatorController::FromFields(controllerFields);
    }
    else
        fields.Fail("controller", "expected a resource path or a controller description");
}

std::int32_t Animator::StringToHash(const std::string& name)
{
    // 32-bit FNV-1a: stable across runs and platforms.
    std::uint32_t hash = 2166136261u;
    for (const char c : name)
    {
        // The cast matters for bytes above 127: where char is signed they would be sign-extended
        // and the id would differ between platforms.
        hash ^= static_cast<std::uint8_t>(c);
        hash *= 16777619u;
    }
    return static_cast<std::int32_t>(hash);
}

void Animator::SetController(std::shared_ptr<const AnimatorController> newController)
{
    controller = std::move(newController);
    // The old pointer led into the previous controller, which may be gone after the assignment
    // above.
    current = nullptr;
    pendingTriggers.clear();
    if (controller && !controller->states.empty())
        Enter(controller->states.front(), 0.0f);
}

void Animator::SetTrigger(const std::string& trigger) { SetTrigger(StringToHash(trigger)); }

void Animator::SetTrigger(std::int32_t triggerId)
{
    // A trigger is either set or not: setting it twice before it is taken causes one transition,
    // not two.
    if (!IsTriggerSet(triggerId))
        pendingTriggers.push_back(triggerId);
}

void Animator::ResetTrigger(std::int32_t triggerId) { std::erase(pendingTriggers, triggerId); }

bool Animator::IsTriggerSet(std::int32_t triggerId) const
{
    return std::find(pendingTriggers.begin(), pendingTriggers.end(), triggerId) != pendingTriggers.end();
}

bool Animator::Play(const std::string& stateName, float timeInState)
{
    if (!controller)
        return false;
    const AnimatorController::State* state = controller->FindState(stateName);
    if (!state)
        return false;
    // Pending triggers are kept, so the next Advance may leave this state at once if a transition
    // matches.
    Enter(*state, timeInState);
    return true;
}

const std::string& Animator::GetCurrentStateName() const { return current ? current->name : NO_STATE; }

void Animator::OnCreate()
{
    // A state already chosen through Play or SetController is not restarted.
    if (controller && !current && !controller->states.empty())
        Enter(controller->states.front(), 0.0f);
}

void Animator::OnUpdate() { Advance(unscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime()); }

void Animator::Advance(float seconds)
{
    if (!controller)
        return;
    if (!current && !controller->states.empty())
        Enter(controller->states.front(), 0.0f);
    if (!current)
        return;
    // Enter has already applied the pose at time 0, so this frame's seconds are not added to the
    // new state. At most one trigger is taken per call.
    if (TakeTrigger())
        return;
    stateTime += seconds;
    // A looping state carries the excess over: with length 2, going from 1.9 by 0.3 gives 2.2 and
    // wraps to 0.2. A state with a successor drops it and starts the next at 0. With neither, the
    // time keeps growing and ApplyPose holds the last pose.
    if (stateTime >= current->length)
    {
        if (current->loop)
            stateTime = std::fmod(stateTime, current->length);
        else if (!current->next.empty())
        {
            // FromFields rejects an unknown next state, so for controllers it built the lookup
            // finds one.
            Enter(*controller->FindState(current->next), 0.0f);
            return;
        }
    }
    ApplyPose();
}

bool Animator::TakeTrigger()
{
    // The controller's order decides, not the order in which triggers were set. A "*" transition
    // matches from any state, including its own target.
    for (const AnimatorController::Transition& transition : controller->transitions)
    {
        if (transition.from != "*" && transition.from != current->name)
            continue;
        const std::int32_t id = StringToHash(transition.trigger);
        if (!IsTriggerSet(id))
            continue;
        // Cleared before Enter, so that a stateEntered handler can set the same trigger again
        // without losing it.
        ResetTrigger(id);
        Enter(*controller->FindState(transition.to), 0.0f);
        return true;
    }
    return false;
}

void Animator::Enter(const AnimatorController::State& state, float time)
{
    current = &state;
    stateTime = time;
    ApplyPose();
    // Raised last, so handlers see the new state, its time and its pose.
    stateEntered.Invoke(state.name);
}

void Animator::ApplyPose()
{
    if (!current)
        return;
    // Holds the end of the state once its time has run past the length.
    const float time = std::min(stateTime, current->length);
    Transform& root = GetTransform();
    for (const AnimatorController::Track& track : current->tracks)
    {
        // An empty path means the animator's own object; a path that leads to no child is skipped,
        // so the other tracks still play.
        Transform* target = track.path.empty() ? &root : root.Find(track.path);
        if (!target)
            continue;
        const glm::vec3 value = AnimatorController::Evaluate(track, time);
        switch (track.property)
        {
        case AnimatorController::Property::Position:
            target->SetLocalPosition(value);
            break;
        // The angles were blended as plain numbers per axis, so keys from 350 to 10 pass through
        // 180 instead of taking the short way round.
        case AnimatorController::Property::Rotation:
            target->SetLocalEulerAngles(value);
            break;
        case AnimatorController::Property::Scale:
            target->SetLocalScale(value);
            break;
        // An alpha track carries its value in x. Several components of one object can receive it.
        case AnimatorController::Property::Alpha:
            for (const auto& component : target->GetSceneObject().GetAllComponents())
                if (auto* alphaTarget = dynamic_cast<AlphaTarget*>(component.get()))
                    alphaTarget->SetAnimatedAlpha(std::clamp(value.x, 0.0f, 1.0f));
            break;
        }
    }
}

} // namespace engine
